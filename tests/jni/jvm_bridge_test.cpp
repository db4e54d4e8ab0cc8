// The bridge against a real JVM: one VM for the process (created here with -Xcheck:jni), the
// game library loaded into it by the host class, messages in both directions and from other
// threads. Any warning the JVM's JNI checker prints fails the test that caused it.
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/services/UserDefault.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/bridge/jni/JniHelper.h"
#include "game/frame/SettingsKeys.h"

namespace {

constexpr const char* kHostClass = "com/pevo/Quillet/AndroidNDKHelper";

JavaVM* g_vm = nullptr;
// A JNIEnv is valid only on its own thread, so the helpers below that use it have to be called
// from the main thread.
JNIEnv* g_env = nullptr;  // the main thread's, which created the VM

// ---- what the JVM itself prints ------------------------------------------------------------
std::mutex g_jvmOutputMutex;
// What the VM has printed since the last takeJvmOutput. The mutex guards it because the VM can
// print from threads other than the test's.
std::string g_jvmOutput;

// Handed to the VM as its "vfprintf" hook: it keeps a copy of the text for the tests to search and
// still prints it to the stream.
jint JNICALL captureJvmOutput(FILE* stream, const char* format, va_list args) {
    va_list copy;
    // A va_list can be walked only once, so the first formatting uses a copy and leaves `args`
    // fresh for the vfprintf at the end.
    va_copy(copy, args);
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
        // vsnprintf returns the length the whole text needs, not what fitted: for 3000 characters
        // n is 3000 while the buffer holds 2047 and a terminator, so the smaller number is
        // appended.
        g_jvmOutput.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    }
    return std::vfprintf(stream, format, args);
}

std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
    return std::exchange(g_jvmOutput, {});
}

// ---- calling Java ---------------------------------------------------------------------------
/// Every JNI call that may throw is followed by this (the JNI checker insists).
void expectNoException() {
    if (!g_env->ExceptionCheck()) return;
    g_env->ExceptionDescribe();
    // Most JNI calls are not allowed while an exception is pending, so it is cleared here to let
    // the rest of the test and its cleanup go on.
    g_env->ExceptionClear();
    ADD_FAILURE() << "a Java exception";
}

// Returns a local reference that the caller deletes, or null after recording a failure. With no
// Java frame on the stack, FindClass uses the system class loader, which searches the class path
// given to the VM.
jclass findClass(const char* name) {
    jclass c = g_env->FindClass(name);
    expectNoException();
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The signature has to match the Java method exactly: "()I" takes nothing and returns an int. A
// method ID is not a reference, so there is nothing to delete.
jmethodID staticMethod(jclass c, const char* name, const char* signature) {
    jmethodID m = g_env->GetStaticMethodID(c, name, signature);
    expectNoException();
    return m;
}

/// A Java string of UTF-16 code units, so that the test controls surrogates exactly.
jstring javaString(const std::u16string& units) {
    return g_env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

/// The host calls the game's native entry with `text` (null sends a null string).
void hostSends(jstring text) {
    jclass host = findClass(kHostClass);
    g_env->CallStaticVoidMethod(host, staticMethod(host, "CPPNativeCallHandler", "(Ljava/lang/String;)V"), text);
    expectNoException();
    g_env->DeleteLocalRef(host);
}

// Owns the Java string it makes: the overload above deletes only its class reference and leaves
// `text` to its caller.
void hostSends(const std::u16string& text) {
    jstring s = javaString(text);
    expectNoException();
    hostSends(s);
    g_env->DeleteLocalRef(s);
}

/// Every message text the host class has received since the last call.
std::vector<std::string> hostReceived() {
    jclass host = findClass(kHostClass);
    auto all = static_cast<jobjectArray>(
        g_env->CallStaticObjectMethod(host, staticMethod(host, "takeReceived", "()[Ljava/lang/String;")));
    expectNoException();
    std::vector<std::string> out;
    // A null array counts as no messages, so the result is then an empty vector.
    const jsize n = all ? g_env->GetArrayLength(all) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(g_env->GetObjectArrayElement(all, i));
        expectNoException();
        out.push_back(JniHelper::toUtf8(g_env, s));
        // Released on every round, after its text is copied out, so that a long array does not
        // hold one local reference per element; JNI promises room for only 16 by default.
        g_env->DeleteLocalRef(s);
    }
    if (all) g_env->DeleteLocalRef(all);
    g_env->DeleteLocalRef(host);
    return out;
}

jint callIntMethod(const char* cls, const char* method) {
    jclass c = findClass(cls);
    jint value = g_env->CallStaticIntMethod(c, staticMethod(c, method, "()I"));
    expectNoException();
    g_env->DeleteLocalRef(c);
    return value;
}

// ---- the VM ---------------------------------------------------------------------------------
class JvmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The options below point into this string's buffer, so it has to live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + SALON_JAVA_CLASS_PATH;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureJvmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        // An option the VM does not know makes creation fail, rather than letting the tests run
        // without the checker or the output hook.
        args.ignoreUnrecognized = JNI_FALSE;
        // Also attaches the calling thread, whose environment lands in g_env. A failed ASSERT
        // leaves SetUp at once, so nothing below runs without a VM.
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);

        // The host loads the game library; its JNI_OnLoad routes outgoing messages to the JVM.
        jclass host = findClass(kHostClass);
        ASSERT_NE(host, nullptr);
        jmethodID load = staticMethod(host, "loadLibrary", "(Ljava/lang/String;)V");
        jstring path = g_env->NewStringUTF(SALON_JNI_LIBRARY);
        expectNoException();
        g_env->CallStaticVoidMethod(host, load, path);
        expectNoException();
        g_env->DeleteLocalRef(path);
        g_env->DeleteLocalRef(host);
        ASSERT_EQ(JniHelper::getJavaVM(), g_vm);
    }

    void TearDown() override {
        // g_vm is still null when creation failed, and then there is nothing to destroy.
        if (g_vm) g_vm->DestroyJavaVM();
        g_vm = nullptr;
    }
};

// ---- the fixture ----------------------------------------------------------------------------
class JvmBridge : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing one settings file.
        settingsFile_ = std::filesystem::path(testing::TempDir()) /
                        ("jvm_settings_" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(settingsFile_);
        eng::UserDefault::reopen(settingsFile_.string());
        // The log line can come from a host thread as well as the main one, hence the lock.
        eng::setLogHook([this](eng::LogLevel, const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            logs_.push_back(line);
        });
        // Drops messages and output left from loading the library or an earlier test. The output
        // is taken second, so that anything printed during the first call goes too.
        hostReceived();
        takeJvmOutput();
    }

    void TearDown() override {
        // The hook captures this fixture, which is destroyed after TearDown, so it has to be
        // removed first.
        eng::setLogHook(nullptr);
        eng::UserDefault::reopen(settingsFile_.string());
        std::filesystem::remove(settingsFile_);
        EXPECT_EQ(takeJvmOutput().find("WARNING"), std::string::npos) << "the JNI checker complained";
    }

    // Counts whole lines equal to `line`; a longer line that contains it does not count.
    size_t logCount(const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        return static_cast<size_t>(std::count(logs_.begin(), logs_.end(), line));
    }

private:
    std::filesystem::path settingsFile_;
    std::mutex logMutex_;
    std::vector<std::string> logs_;
};

// The height travels as a JSON string. `extra` follows its closing quote directly, so it has to
// bring its own comma: ,"note":"x" after 77 gives {"bundleid":"77","note":"x"}.
std::u16string banner(const std::u16string& height, const std::u16string& extra = u"") {
    return u"{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"" + height +
           u"\"" + extra + u"}}";
}

TEST_F(JvmBridge, HostMessageChangesTheSettings) {
    hostSends(banner(u"150"));
    EXPECT_EQ(settings::get(settings::adData), 150);
    EXPECT_TRUE(settings::get(settings::scaleY));
    EXPECT_EQ(logCount("in helper"), 1u);
}

TEST_F(JvmBridge, CharactersBeyondTheBmpAndLoneSurrogatesKeepTheMessageValid) {
    hostSends(banner(u"77", u",\"note\":\"\U0001F600 caf\u00E9\""));
    EXPECT_EQ(settings::get(settings::adData), 77);
    // A lone surrogate is not text; it is read as U+FFFD and the message still counts.
    hostSends(banner(u"78", u",\"note\":\"" + std::u16string(1, u'\xD83D') + u"\""));
    // 78 differs from the 77 already stored, so this passes only if the second message was applied
    // itself.
    EXPECT_EQ(settings::get(settings::adData), 78);
}

TEST_F(JvmBridge, NullAndBrokenTextFromTheHostAreIgnored) {
    // A value neither message carries, so any write by them would show in the check below.
    settings::set(settings::adData, 5);
    hostSends(static_cast<jstring>(nullptr));
    testing::internal::CaptureStderr();
    hostSends(u"{\"calling_method_name\":");
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 tests only the start of the text, so this asks for the prefix and
    // leaves the parser's wording after it open.
    EXPECT_EQ(err.rfind("error: on line 1: ", 0), 0u) << err;
    EXPECT_EQ(settings::get(settings::adData), 5);
    EXPECT_EQ(logCount("in helper"), 0u);
}

TEST_F(JvmBridge, GameMessagesReachTheHostAsExactJson) {
    eng::Dictionary* params = eng::Dictionary::create();
    params->setObject(eng::String::create(message::kLoadADMob), message::kBundleId);
    SendMessageWithParams(message::kLoadAdMobInterstitial, params);
    SendMessageWithParams(message::kShowAd, nullptr);
    eng::Dictionary* text = eng::Dictionary::create();
    // The four UTF-8 bytes of U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits give D83D
    // and lower ten DE00, the escaped pair expected below.
    text->setObject(eng::String::create("\xF0\x9F\x98\x80"), "t");
    SendMessageWithParams("x", text);
    eng::AutoreleasePool::current().drain();

    const std::vector<std::string> expected = {
        R"({"calling_method_name":"loadAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}})",
        R"({"calling_method_name":"showAd"})",
        R"({"calling_method_name":"x","calling_method_params":{"t":"\uD83D\uDE00"}})",
    };
    EXPECT_EQ(hostReceived(), expected);
}

// The body checks only the count; a checker warning about references is caught by the fixture's
// TearDown, which searches the VM's output.
TEST_F(JvmBridge, ManyMessagesLeaveNoLocalReferencesBehind) {
    // The main thread never returns to Java, so a leaked local reference would pile up here
    // and the JNI checker would warn past its threshold.
    for (int i = 0; i < 200; ++i) SendMessageWithParams(message::kHideAd, nullptr);
    EXPECT_EQ(hostReceived().size(), 200u);
}

TEST_F(JvmBridge, ASecondNativeThreadIsAttachedForTheMessageAndDetachedAfter) {
    const jint threadsBefore = callIntMethod("HostThread", "liveThreads");
    eng::Dictionary* params = eng::Dictionary::create();  // made here: values belong to the main thread
    params->setObject(eng::String::create(message::kLoadADMob), message::kBundleId);
    // Holds a reference to the dictionary for as long as the sender thread may read it.
    eng::RefPtr<eng::Dictionary> held(params);
    std::thread sender([&] {
        SendMessageWithParams(message::kLoadAdMobBanner, held.get());
        SendMessageWithParams(message::kSavePhoto, nullptr);
    });
    // Joined before anything is checked, so both messages have been sent, in order, and the thread
    // has ended when the live threads are counted again.
    sender.join();
    const std::vector<std::string> expected = {
        R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})",
        R"({"calling_method_name":"savePhoto"})",
    };
    EXPECT_EQ(hostReceived(), expected);
    EXPECT_EQ(callIntMethod("HostThread", "liveThreads"), threadsBefore);
    eng::AutoreleasePool::current().drain();
}

TEST_F(JvmBridge, HostThreadWritesWhileTheMainThreadReads) {
    constexpr int kReports = 300;
    jclass hostThread = findClass("HostThread");
    g_env->CallStaticVoidMethod(hostThread, staticMethod(hostThread, "startBannerReports", "(I)V"), kReports);
    expectNoException();
    jmethodID isDone = staticMethod(hostThread, "isDone", "()Z");

    // One writer sends heights 1, 2, 3, ...: a reader must never see a height go back.
    int last = 0;
    bool done = false;
    while (!done) {
        // Asked before the height is read, so the last round still checks one value after the
        // writer has reported that it is done.
        done = g_env->CallStaticBooleanMethod(hostThread, isDone);
        expectNoException();
        const int height = settings::get(settings::adData);
        // Equal heights pass, since the reader may look twice between two reports: 7, 7, 12 is
        // fine, while 12 then 11 fails.
        EXPECT_GE(height, last);
        EXPECT_LE(height, kReports);
        last = height;
    }
    g_env->CallStaticVoidMethod(hostThread, staticMethod(hostThread, "join", "()V"));
    expectNoException();
    g_env->DeleteLocalRef(hostThread);
    EXPECT_EQ(settings::get(settings::adData), kReports);
    EXPECT_TRUE(settings::get(settings::scaleY));
    // The reader may skip heights, but the log may not: 300 reports have to leave 300 lines.
    EXPECT_EQ(logCount("in helper"), static_cast<size_t>(kReports));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment and deletes it. It has to be registered before
    // RUN_ALL_TESTS, which runs its SetUp ahead of the first test.
    testing::AddGlobalTestEnvironment(new JvmEnvironment);
    return RUN_ALL_TESTS();
}
