#pragma once
// The JVM as seen from native code: the cached virtual machine, the calling thread's JNI
// environment, and text in and out of Java strings.
//
// Sections: virtual machine · strings
//
// A native thread that is not yet known to the JVM is attached on first use and detached
// again when it ends, so any thread may reach Java.
#include <jni.h>

#include <string>

class JniHelper {
public:
    // ---- virtual machine --------------------------------------------------------------------
    /// Remember the VM (JNI_OnLoad). Null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's environment, attaching the thread if needed; null without a VM or
    /// when attaching fails (logged).
    static JNIEnv* getEnv();

    // ---- strings ----------------------------------------------------------------------------
    /// The UTF-8 text of `text`, read from its UTF-16 so that characters outside the BMP
    /// survive; an unpaired surrogate becomes U+FFFD. "" for null.
    static std::string toUtf8(JNIEnv* env, jstring text);
    /// UTF-16 code units as UTF-8 (pairs joined, unpaired surrogates as U+FFFD).
    static std::string utf16ToUtf8(const char16_t* units, size_t count);
};
