#pragma once
// Work handed to the main thread from any thread; run at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainQueue {
public:
    /// Queue `fn` to run on the main thread (thread-safe).
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(fn));
    }
    /// Run everything queued so far (main thread); work queued meanwhile waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            now.swap(pending_);
        }
        for (auto& fn : now) fn();
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.size();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
