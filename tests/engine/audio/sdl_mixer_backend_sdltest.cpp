// The SDL_mixer backend on SDL's dummy driver (no sound card), with WAV files the test
// writes itself; one test records the mix with the disk driver to check pan and gain.
// The mixer runs in real time, so waits poll in wall time with a generous bound.
#include <unistd.h>

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlMixerAudioBackend.h"

using namespace eng;

namespace {

constexpr int kRate = 44100;
constexpr double kBound = 5.0;  // seconds: only reached when something is wrong

// A mono 16-bit PCM WAV of a sine tone.
void writeWav(const std::string& path, double seconds, double hz, double amplitude) {
    const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(amplitude * 32767 * std::sin(2 * M_PI * hz * i / kRate))));
}

template <class Pred>
bool waitUntil(Pred pred, double seconds = kBound) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SdlMixerTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // ctest sets it too; this covers a bare run
        char tmpl[] = "/tmp/salon_sdl_audio_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        writeWav(dir_ + "/short.wav", 0.05, 440, 0.5);
        writeWav(dir_ + "/tone.wav", 0.25, 440, 0.5);
        std::ofstream(dir_ + "/broken.wav") << "RIFF this is not audio";
        FileUtils::getInstance()->setResourceRoot(dir_);
    }
    void TearDown() override {
        if (sdl_) Mix_SetPostMix(nullptr, nullptr);
        EngineTest::TearDown();  // resets the audio engine, which closes the device
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    bool openSdl() {
        auto backend = SdlMixerAudioBackend::open();
        if (!backend) return false;
        sdl_ = backend.get();
        audio()->setBackend(std::move(backend));
        // Count what the mixer produces, so a wait can be for "so much sound mixed" whatever
        // the machine's load.
        Mix_SetPostMix([](void* mixed, Uint8*, int bytes) { static_cast<std::atomic<long>*>(mixed)->fetch_add(bytes); },
                       &mixedBytes_);
        return true;
    }
    /// Bytes of sound the mixer has produced since the device opened (stereo 16-bit).
    long mixedBytes() const { return mixedBytes_.load(); }
    static constexpr long bytesOf(double seconds) { return static_cast<long>(seconds * kRate) * 2 * 2; }
    /// Wait until the mixer has produced `seconds` more of sound (bounded in wall time).
    bool waitForMixed(double seconds) {
        const long target = mixedBytes() + bytesOf(seconds);
        return waitUntil([&] { return mixedBytes() >= target; });
    }

    std::string dir_;
    SdlMixerAudioBackend* sdl_ = nullptr;
    std::atomic<long> mixedBytes_{0};
};

}  // namespace

TEST_F(SdlMixerTest, MusicLoopsOrEndsAndFollowsPauseAndStop) {
    ASSERT_TRUE(openSdl()) << (errors.empty() ? "" : errors.back());
    EXPECT_NEAR(sdl_->musicDuration(dir_ + "/short.wav"), 0.05, 0.001);  // no padding at the loop seam

    audio()->playBackgroundMusic("short.wav", false);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(waitUntil([] { return !audio()->isBackgroundMusicPlaying(); })) << "one play must end";

    audio()->playBackgroundMusic("short.wav", true);
    // Several lengths of the track later, a looping track still plays.
    ASSERT_TRUE(waitForMixed(5 * 0.05));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseAll();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeAll();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SdlMixerTest, EffectsStopByIdEvenWhenChannelsAreReused) {
    ASSERT_TRUE(openSdl());
    const unsigned once = audio()->playEffect("short.wav");
    ASSERT_NE(once, AudioEngine::kInvalidEffect);
    EXPECT_TRUE(waitUntil([&] { return !audio()->isEffectPlaying(once); }));

    // The ended effect's channel is free again; the next effect is likely to get it.
    const unsigned looping = audio()->playEffect("short.wav", true, 1, 0.5f, 0.5f);
    ASSERT_NE(looping, AudioEngine::kInvalidEffect);
    audio()->stopEffect(once);  // an old id must not stop the channel's new effect
    ASSERT_TRUE(waitForMixed(2 * 0.05));
    EXPECT_TRUE(audio()->isEffectPlaying(looping));
    audio()->stopEffect(looping);
    EXPECT_FALSE(audio()->isEffectPlaying(looping));

    std::vector<unsigned> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(audio()->playEffect("tone.wav", true));
    for (unsigned id : ids) EXPECT_TRUE(audio()->isEffectPlaying(id));
    audio()->stopAllEffects();
    for (unsigned id : ids) EXPECT_FALSE(audio()->isEffectPlaying(id));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SdlMixerTest, EveryChannelBusyFailsThatPlayOnly) {
    ASSERT_TRUE(openSdl());
    for (int i = 0; i < SdlMixerAudioBackend::kChannels; ++i)
        ASSERT_NE(audio()->playEffect("tone.wav", true), AudioEngine::kInvalidEffect) << i;
    EXPECT_EQ(audio()->playEffect("tone.wav", true), AudioEngine::kInvalidEffect);
    audio()->stopAllEffects();
    EXPECT_NE(audio()->playEffect("tone.wav"), AudioEngine::kInvalidEffect);
}

TEST_F(SdlMixerTest, UnloadStopsTheEffectAndALaterPlayLoadsAgain) {
    ASSERT_TRUE(openSdl());
    audio()->preloadEffect("tone.wav");
    const unsigned first = audio()->playEffect("tone.wav", true);
    ASSERT_TRUE(audio()->isEffectPlaying(first));
    audio()->unloadEffect("tone.wav");  // frees the samples the channel was reading
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    const unsigned again = audio()->playEffect("tone.wav", true);
    EXPECT_TRUE(audio()->isEffectPlaying(again));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SdlMixerTest, UndecodableFileIsAnErrorNamingIt) {
    ASSERT_TRUE(openSdl());
    EXPECT_EQ(audio()->playEffect("broken.wav"), AudioEngine::kInvalidEffect);
    audio()->playBackgroundMusic("broken.wav");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    ASSERT_FALSE(errors.empty());
    for (const std::string& e : errors) EXPECT_NE(e.find("broken.wav"), std::string::npos) << e;
}

TEST_F(SdlMixerTest, PitchIsIgnoredWithOneNote) {
    ASSERT_TRUE(openSdl());
    EXPECT_NE(audio()->playEffect("short.wav", false, 2.0f), AudioEngine::kInvalidEffect);
    EXPECT_NE(audio()->playEffect("short.wav", false, 0.5f), AudioEngine::kInvalidEffect);
    int notes = 0;
    for (const std::string& l : logs) notes += l.find("pitch") != std::string::npos;
    EXPECT_EQ(notes, 1);
    EXPECT_TRUE(errors.empty());
}

// Record the mix with SDL's disk driver: a tone panned hard right at half gain must leave the
// left channel silent and peak at about half the recorded amplitude on the right.
TEST_F(SdlMixerTest, PanAndGainShapeTheMix) {
    const std::string raw = dir_ + "/mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    const bool opened = openSdl();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(opened) << (errors.empty() ? "" : errors.back());

    const unsigned id = audio()->playEffect("tone.wav", false, 1, 1.0f, 0.5f);
    ASSERT_NE(id, AudioEngine::kInvalidEffect);
    EXPECT_TRUE(waitUntil([&] { return !audio()->isEffectPlaying(id); }));
    // The disk driver writes each buffer after mixing it; on a loaded machine the last ones
    // come late, so wait (bounded) until the file holds everything mixed by the tone's end.
    const auto wanted = static_cast<std::uintmax_t>(mixedBytes());
    EXPECT_TRUE(waitUntil([&] {
        std::error_code ec;
        return std::filesystem::file_size(raw, ec) >= wanted && !ec;
    }));
    audio()->setBackend(nullptr);

    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s[2];
    while (in.read(reinterpret_cast<char*>(s), sizeof s)) samples.insert(samples.end(), s, s + 2);
    ASSERT_GT(samples.size(), static_cast<size_t>(0.2 * kRate * 2)) << "the tone must be in the recording";
    int peakLeft = 0, peakRight = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        peakLeft = std::max(peakLeft, std::abs(int(samples[i])));
        peakRight = std::max(peakRight, std::abs(int(samples[i + 1])));
    }
    EXPECT_LT(peakLeft, 200);
    EXPECT_NEAR(peakRight, 0.5 * 0.5 * 32767, 0.1 * 0.25 * 32767);
}
