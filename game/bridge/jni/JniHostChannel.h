#pragma once
// The host channel of a phone: calls the host class's static receiving method in the JVM.
#include <jni.h>

#include "game/bridge/HostChannel.h"

class JniHostChannel : public HostChannel {
public:
    /// The host class, its receiving method and that method's signature (the host's contract).
    static constexpr const char* kHostClass = "com/pevo/Quillet/AndroidNDKHelper";
    static constexpr const char* kReceiveMethod = "RecieveCppMessage";
    static constexpr const char* kReceiveSignature = "(Ljava/lang/String;)V";

    /// `hostClass`: a global reference to the host class found while the library was loaded
    /// (a thread attached later sees only the system class loader, which on a phone does not
    /// know the app's classes), or null to look the class up on every message.
    explicit JniHostChannel(jclass hostClass) : hostClass_(hostClass) {}
    /// Call RecieveCppMessage(json) on the calling thread, attaching it if needed.
    bool deliver(const std::string& json) override;

private:
    jclass hostClass_;  // global reference, kept for the life of the process
};
