#pragma once
// The road from the game to the host application: whoever receives the JSON text of an
// outgoing message.
//
// Two kinds exist: the JNI channel (game/bridge/jni/, installed by JNI_OnLoad on a phone),
// which calls the host class's static receiving method in the JVM, and the in-process channel
// below, which hands the text to a function (the desktop host's stand-in, tests). Game code
// never sees either: it calls SendMessageWithParams.
#include <functional>
#include <memory>
#include <string>

class HostChannel {
public:
    virtual ~HostChannel() = default;
    /// Hand one message (compact, ASCII-only JSON) to the host; false when the host was not reached.
    virtual bool deliver(const std::string& json) = 0;

    /// Make `channel` the one outgoing messages take (null: none, messages are dropped).
    /// Thread-safe; a message being delivered on another thread finishes on the old channel.
    static void install(std::shared_ptr<HostChannel> channel);
    /// The installed channel, or null.
    static std::shared_ptr<HostChannel> current();
};

/// Delivers to a function in this process, on the sender's thread.
class InProcessHostChannel : public HostChannel {
public:
    explicit InProcessHostChannel(std::function<void(const std::string& json)> receiver)
        : receiver_(std::move(receiver)) {}
    bool deliver(const std::string& json) override;

private:
    std::function<void(const std::string&)> receiver_;
};
