// The audio engine on the null backend and on a backend that keeps what it was handed:
// name resolution, what observers hear, clamping, effect ids, music state.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "EngineTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"

using namespace eng;

namespace {

// Hands over what the engine passed to the backend (after clamping), and can refuse.
struct KeptCall {
    // The path stays empty for "volume". Music and effect preloads are both kept as "preload" and
    // can't be told apart.
    std::string what, path;
    EffectParams params;
    // Stays -1 for calls that carry no volume. Real volumes arrive clamped to 0..1, so the two
    // can't be confused.
    float volume = -1;
};

// Writes into a vector owned by the test, because the engine takes ownership of the backend
// itself. Stop, pause and resume calls are not kept, so a test can count on one entry per play,
// preload or volume call.
class KeepingBackend final : public AudioBackend {
public:
    explicit KeepingBackend(std::vector<KeptCall>* calls) : calls_(calls) {}
    const char* name() const override { return "keeping"; }
    bool playMusic(const std::string& path, bool) override { return keep("music", path); }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float v) override { calls_->push_back({"volume", "", {}, v}); }
    bool preloadMusic(const std::string& path) override { return keep("preload", path); }
    // Kept before the answer is given, so a refused play is in the list too.
    bool playEffect(unsigned, const std::string& path, const EffectParams& p) override {
        calls_->push_back({"effect", path, p});
        return !refuse;
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    bool isEffectPlaying(unsigned) const override { return false; }
    bool preloadEffect(const std::string& path) override { return keep("preload", path); }
    void unloadEffect(const std::string&) override {}
    // Set it before the backend is moved into the engine.
    bool refuse = false;

private:
    bool keep(const char* what, const std::string& path) {
        calls_->push_back({what, path, {}, -1});
        return !refuse;
    }
    std::vector<KeptCall>* calls_;
};

// Runs the engine on real files in a temporary directory, so that names resolve, and collects in
// events what an observer is told.
class AudioEngineTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/salon_audio_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        makeDirectories(root_ + "/sounds");
        // One byte is enough: these tests need the files to be found, not decoded. Each temporary
        // stream closes at the end of its statement, which puts the file on disk before the engine
        // looks for it.
        for (const char* f : {"sounds/bg.mp3", "sounds/selection.mp3", "welcome.mp3"}) std::ofstream(root_ + "/" + f) << "x";
        FileUtils::getInstance()->setResourceRoot(root_);
        // Lets "selection.mp3" and "bg.mp3" be found without their directory, while "welcome.mp3"
        // lies in the root itself.
        FileUtils::getInstance()->addSearchPath("sounds");
        audio()->addObserver([this](const AudioEvent& e) { events.push_back(e); });
    }
    void TearDown() override {
        // With an error code remove_all doesn't throw, so the base TearDown still runs if the
        // cleanup fails.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        EngineTest::TearDown();
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    std::string full(const char* rel) const { return root_ + "/" + rel; }

    std::string root_;
    std::vector<AudioEvent> events;
};

}  // namespace

// The trace is written from these events, so each call must arrive with its own fields.
TEST_F(AudioEngineTest, EveryCallReachesObserversWithItsFields) {
    // No loop argument is given, yet the event is expected to say loop: music loops by default.
    audio()->playBackgroundMusic("sounds/bg.mp3");
    audio()->setBackgroundMusicVolume(0.25f);
    const unsigned id = audio()->playEffect("selection.mp3", true, 1.5f, -0.5f, 0.75f);
    audio()->stopEffect(id);
    audio()->stopAllEffects();
    audio()->pauseAll();
    audio()->resumeAll();
    audio()->stopBackgroundMusic();

    // Fatal, because the checks below index into events.
    ASSERT_EQ(events.size(), 8u);
    // In the order of the calls above. Stopping all effects is plain "stop", distinct from
    // "stop-effect" for a single id and from "stop-music".
    const char* kinds[] = {"music", "volume", "effect", "stop-effect", "stop", "pause-all", "resume-all", "stop-music"};
    for (size_t i = 0; i < events.size(); ++i) EXPECT_STREQ(audioEventKindName(events[i].kind), kinds[i]) << i;

    EXPECT_EQ(events[0].file, "sounds/bg.mp3");
    EXPECT_EQ(events[0].path, full("sounds/bg.mp3"));
    EXPECT_TRUE(events[0].loop);
    EXPECT_TRUE(events[0].ok);
    EXPECT_FLOAT_EQ(events[1].volume, 0.25f);

    const AudioEvent& fx = events[2];
    EXPECT_EQ(fx.file, "selection.mp3");  // as named, found through the "sounds" search path
    EXPECT_EQ(fx.path, full("sounds/selection.mp3"));
    EXPECT_TRUE(fx.loop);
    EXPECT_FLOAT_EQ(fx.pitch, 1.5f);  // reported even though no backend here honours it
    EXPECT_FLOAT_EQ(fx.pan, -0.5f);
    EXPECT_FLOAT_EQ(fx.gain, 0.75f);
    EXPECT_NE(id, AudioEngine::kInvalidEffect);
    EXPECT_EQ(fx.effectId, id);
    EXPECT_EQ(events[3].effectId, id);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioEngineTest, MissingFileIsLoggedReportedAndChangesNothing) {
    audio()->playBackgroundMusic("sounds/bg.mp3");
    audio()->playBackgroundMusic("sounds/nope.mp3");
    const unsigned id = audio()->playEffect("nope.wav");

    EXPECT_EQ(id, AudioEngine::kInvalidEffect);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());  // the old track keeps going
    // Failed plays are reported as well: one success, then one failed event for the music and one
    // for the effect.
    ASSERT_EQ(events.size(), 3u);
    for (int i : {1, 2}) {
        EXPECT_FALSE(events[i].ok);
        EXPECT_TRUE(events[i].path.empty());
        EXPECT_EQ(events[i].effectId, 0u);
    }
    EXPECT_EQ(events[1].file, "sounds/nope.mp3");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("sounds/nope.mp3"), std::string::npos) << errors[0];
    // The message has to give the directory searched as well as the name asked for.
    EXPECT_NE(errors[0].find(root_), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("nope.wav"), std::string::npos) << errors[1];
}

TEST_F(AudioEngineTest, NullBackendMusicStateFollowsTheCalls) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("bg.mp3", false);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());  // silent music never ends
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseAll();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Resumed first, so that the false below comes from the stop and not from a pause still in
    // force.
    audio()->resumeAll();
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // On the null backend an effect counts as over as soon as it starts, unlike music.
    EXPECT_FALSE(audio()->isEffectPlaying(audio()->playEffect("welcome.mp3")));
}

TEST_F(AudioEngineTest, EffectIdsAreDistinctAndStoppingAnyIdIsHarmless) {
    const unsigned a = audio()->playEffect("welcome.mp3");
    const unsigned b = audio()->playEffect("welcome.mp3");
    EXPECT_NE(a, b);
    EXPECT_NE(a, AudioEngine::kInvalidEffect);
    audio()->stopEffect(AudioEngine::kInvalidEffect);
    // An id this test never got from playEffect. Stopping it must not log an error, just like the
    // invalid id.
    audio()->stopEffect(12345);
    EXPECT_TRUE(errors.empty());
}

// Values outside the ranges must reach the backend clamped (a NaN only ever makes things
// quieter), while observers see what the game asked for.
TEST_F(AudioEngineTest, BackendGetsClampedValues) {
    std::vector<KeptCall> calls;
    audio()->setBackgroundMusicVolume(0.5f);
    // Installing a backend hands it the current volume and nothing else, hence exactly one kept
    // call.
    audio()->setBackend(std::make_unique<KeepingBackend>(&calls));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);  // the volume carries over to a new backend

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float pitch, pan, gain; EffectParams expected; };
    // Pan is held to -1..1 and gain to 0..1, with NaN becoming 0 in both. A pitch of 0, below 0 or
    // NaN becomes 1, the normal pitch, while 2 passes unchanged.
    const Case cases[] = {
        {1, 0, 1, {false, 1, 0, 1}},
        {2, 3, 7, {false, 2, 1, 1}},
        {0, -3, -1, {false, 1, -1, 0}},
        {-2, nan, nan, {false, 1, 0, 0}},
        {nan, 0.25f, 0.5f, {false, 1, 0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        calls.clear();
        audio()->playEffect("welcome.mp3", false, c.pitch, c.pan, c.gain);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].path, full("welcome.mp3"));
        EXPECT_FLOAT_EQ(calls[0].params.pitch, c.expected.pitch) << c.pitch;
        EXPECT_FLOAT_EQ(calls[0].params.pan, c.expected.pan) << c.pan;
        EXPECT_FLOAT_EQ(calls[0].params.gain, c.expected.gain) << c.gain;
    }

    // NaN comes last on purpose: the check after the loop reads the last event and expects the NaN
    // in it.
    for (float v : {2.0f, -1.0f, nan}) {
        calls.clear();
        audio()->setBackgroundMusicVolume(v);
        ASSERT_EQ(calls.size(), 1u);
        // NaN > 1 is false, so NaN shares the expected 0 with -1, and only 2 expects 1.
        EXPECT_FLOAT_EQ(calls[0].volume, v > 1 ? 1.0f : 0.0f) << v;
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), calls[0].volume);
    }
    const AudioEvent& last = events.back();
    EXPECT_TRUE(std::isnan(last.volume));
}

TEST_F(AudioEngineTest, BackendRefusalIsAnErrorAndAFailedEvent) {
    std::vector<KeptCall> calls;
    auto backend = std::make_unique<KeepingBackend>(&calls);
    backend->refuse = true;
    audio()->setBackend(std::move(backend));
    // Starts the count after the swap, so that just the three refused calls below are in events.
    events.clear();

    EXPECT_EQ(audio()->playEffect("welcome.mp3"), AudioEngine::kInvalidEffect);
    audio()->playBackgroundMusic("bg.mp3");
    audio()->preloadEffect("welcome.mp3");
    ASSERT_EQ(events.size(), 3u);
    for (const AudioEvent& e : events) {
        EXPECT_FALSE(e.ok) << audioEventKindName(e.kind);
        EXPECT_FALSE(e.path.empty());  // found, but not playable
    }
    // One error per refused call, the preload included.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(AudioEngineTest, ObserversMayLeaveWhileBeingTold) {
    int heard = 0;
    int self = 0;
    // The id exists only once addObserver has returned, so self is captured by reference and read
    // when the first event arrives.
    self = audio()->addObserver([&](const AudioEvent&) {
        ++heard;
        // Kept as the last statement: after the removal the engine may drop this closure, so
        // nothing captured should be used any more.
        audio()->removeObserver(self);
    });
    audio()->stopAllEffects();
    // The second call shows the removal took effect: heard stays at 1 while the other observer
    // gets both events.
    audio()->stopAllEffects();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(events.size(), 2u);  // the fixture's observer stays
}
