// Cost of one playEffect on the main thread: name resolution through six search paths (the
// game's count) plus the backend call, on the null backend and on SDL_mixer's dummy driver.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace {
struct SoundFolder {
    std::string dir;
    SoundFolder() {
        char tmpl[] = "/tmp/salon_bench_audio_XXXXXX";
        dir = mkdtemp(tmpl);
        auto* files = eng::FileUtils::getInstance();
        files->setResourceRoot(dir);
        for (const char* sp : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"}) {
            eng::makeDirectories(dir + "/" + sp);
            files->addSearchPath(sp);
        }
        // A 0.2 s mono 16-bit tone in the fourth search path, as the game's sounds are.
        const uint32_t frames = 8820;
        std::ofstream out(dir + "/sounds/selection.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4); u32(36 + frames * 2); out.write("WAVEfmt ", 8);
        u32(16); u16(1); u16(1); u32(44100); u32(88200); u16(2); u16(16);
        out.write("data", 4); u32(frames * 2);
        for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.0627))));
    }
    ~SoundFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::FileUtils::getInstance()->reset();
    }
};

void run(benchmark::State& state) {
    auto* audio = eng::AudioEngine::getInstance();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(audio->playEffect("selection.wav"));
        if (++n % 16 == 0) audio->stopAllEffects();  // keep channels free
    }
}
}  // namespace

static void BM_PlayEffectNull(benchmark::State& state) {
    SoundFolder folder;
    eng::AudioEngine::getInstance()->reset();
    run(state);
}
BENCHMARK(BM_PlayEffectNull);

static void BM_PlayEffectSdlDummy(benchmark::State& state) {
    SoundFolder folder;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::setLogHook([](eng::LogLevel, const std::string&) {});
    auto* audio = eng::AudioEngine::getInstance();
    audio->setBackend(eng::SdlMixerAudioBackend::open());
    audio->preloadEffect("selection.wav");
    run(state);
    audio->reset();
    eng::setLogHook(nullptr);
}
BENCHMARK(BM_PlayEffectSdlDummy);
