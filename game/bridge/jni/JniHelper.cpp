/*
 * Gives native code a JNI environment on whichever thread it runs and turns Java strings into
 * UTF-8. The VM pointer is stored once at load and shared by all threads, while the record of an
 * attachment is kept per thread. Text is copied out of the JVM as UTF-16 and then converted
 * without further JNI calls.
 */
#include "game/bridge/jni/JniHelper.h"

#include <atomic>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Atomic because getEnv may read it on a different thread from the one that stored it.
std::atomic<JavaVM*> g_vm{nullptr};

/// Detaches the thread at its end if this code attached it: a thread must not end attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Writes one code point as one to four bytes, high bits first: U+00E9 gives 0xC3 (0xC0 | 3), then
// 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) {
        eng::log(eng::LogLevel::Error, "JNI: no Java VM (JNI_OnLoad has not run)");
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    // A thread the JVM already knows returns here and is not recorded, so its attachment is left
    // to whoever made it.
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) {
        eng::log(eng::LogLevel::Error, "JNI: GetEnv failed (%d)", static_cast<int>(state));
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        eng::log(eng::LogLevel::Error, "JNI: could not attach the thread to the Java VM");
        return nullptr;
    }
    // Recorded only after a successful attach; this is what makes the destructor detach the thread
    // when it ends.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

std::string JniHelper::utf16ToUtf8(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        // The bound on i + 1 comes before the read of the next unit, so a high surrogate at the
        // very end falls through to the replacement branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra increment then skips the low half.
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    const jsize length = env->GetStringLength(text);
    if (length <= 0) return "";
    // GetStringRegion copies into our buffer: nothing is pinned, nothing to release.
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    // A pending exception would make later JNI calls on this thread invalid, so it is cleared and
    // the text counts as empty.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "";
    }
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return utf16ToUtf8(reinterpret_cast<const char16_t*>(units.data()), units.size());
}
