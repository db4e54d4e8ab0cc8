/*
 * Keeps the installed channel in one slot behind a mutex and hands out shared copies, so delivery
 * runs outside the lock.
 */
#include "game/bridge/HostChannel.h"

#include <mutex>

namespace {

std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<HostChannel>& slot() {
    static std::shared_ptr<HostChannel> channel;
    return channel;
}

}  // namespace

void HostChannel::install(std::shared_ptr<HostChannel> channel) {
    std::lock_guard<std::mutex> lock(slotMutex());
    slot() = std::move(channel);
}

std::shared_ptr<HostChannel> HostChannel::current() {
    std::lock_guard<std::mutex> lock(slotMutex());
    return slot();
}

bool InProcessHostChannel::deliver(const std::string& json) {
    // An empty function counts as a host that was not reached.
    if (!receiver_) return false;
    receiver_(json);
    return true;
}
