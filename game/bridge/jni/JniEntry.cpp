// The library's JNI entry points: loading into the host application's JVM, and the host's
// native sending method.
#include <jni.h>

#include <memory>

#include "engine/base/Log.h"
#include "game/bridge/NDKHelper.h"
#include "game/bridge/jni/JniHelper.h"
#include "game/bridge/jni/JniHostChannel.h"

extern "C" {

/// Called by the JVM when the host loads the library: keep the VM, find the host class while
/// the app's class loader is the current one, and route outgoing messages to the JVM.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniHelper::setJavaVM(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;

    jclass hostClass = nullptr;
    jclass found = env->FindClass(JniHostChannel::kHostClass);
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (found) {
        hostClass = static_cast<jclass>(env->NewGlobalRef(found));
        env->DeleteLocalRef(found);
    } else {
        eng::log(eng::LogLevel::Warning, "JNI: host class %s not loaded yet; looking it up per message",
                 JniHostChannel::kHostClass);
    }
    HostChannel::install(std::make_shared<JniHostChannel>(hostClass));
    return JNI_VERSION_1_6;
}

/// The host's native CPPNativeCallHandler(String): one incoming message as JSON text, on the
/// host's thread. A null text is ignored.
JNIEXPORT void JNICALL Java_com_pevo_Quillet_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jclass /*cls*/,
                                                                                  jstring jsonText) {
    if (!jsonText) return;
    NDKHelper::HandleIncomingText(JniHelper::toUtf8(env, jsonText));
}

}  // extern "C"
