/*
 * Delivers one JSON text by calling a static Java method, clearing any Java exception at each step
 * so that a failure ends as a log line and a false result.
 */
#include "game/bridge/jni/JniHostChannel.h"

#include "engine/base/Log.h"
#include "game/bridge/jni/JniHelper.h"

namespace {

/// Clear a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

bool JniHostChannel::deliver(const std::string& json) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;

    jclass localClass = nullptr;
    jclass hostClass = hostClass_;
    if (!hostClass) {
        // Only reached without a cached class. The result is a local reference, remembered
        // separately so that it can be deleted at the end.
        localClass = env->FindClass(kHostClass);
        if (clearException(env) || !localClass) {
            eng::log(eng::LogLevel::Error, "JNI: host class %s not found", kHostClass);
            return false;
        }
        hostClass = localClass;
    }

    bool delivered = false;
    // A failed lookup returns null and also leaves a NoSuchMethodError pending, hence the
    // exception is cleared before anything else is called.
    jmethodID receive = env->GetStaticMethodID(hostClass, kReceiveMethod, kReceiveSignature);
    if (clearException(env) || !receive) {
        eng::log(eng::LogLevel::Error, "JNI: %s.%s%s not found", kHostClass, kReceiveMethod, kReceiveSignature);
    } else {
        // The text is ASCII (every other character is escaped), so modified UTF-8 is plain UTF-8.
        jstring text = env->NewStringUTF(json.c_str());
        if (clearException(env) || !text) {
            eng::log(eng::LogLevel::Error, "JNI: out of memory for a host message");
        } else {
            env->CallStaticVoidMethod(hostClass, receive, text);
            // The call returns nothing, so a pending exception is the only sign that the Java side
            // failed.
            if (clearException(env)) {
                eng::log(eng::LogLevel::Error, "JNI: %s threw on a host message", kReceiveMethod);
            } else {
                delivered = true;
            }
            // Local references are otherwise freed only on return to Java or on detach, so a
            // long-lived native thread would pile them up with every message.
            env->DeleteLocalRef(text);
        }
    }
    // The cached hostClass_ is a global reference and must not be deleted here.
    if (localClass) env->DeleteLocalRef(localClass);
    return delivered;
}
