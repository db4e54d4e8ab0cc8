/*
 * Plays music and effects through SDL_mixer's function table, with one live backend in the whole
 * process. open() claims gOpen, loads the library, then starts SDL audio and the mixer; the
 * destructor shuts audio down and gives the claim back. Loaded files stay cached by path, so a
 * later play skips the load. Effect ids map to mixer channels through channelEffect, which
 * stopEffect() and isEffectPlaying() search.
 */
#include "engine/backend/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/MixerLibrary.h"
#include "engine/backend/sdl/QuietAlsa.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;  // ~23 ms of latency at 44.1 kHz
std::atomic<bool> gOpen{false};     // SDL_mixer's state is process-wide

// Expects 0 to 1, the range the engine clamps to; with MIX_MAX_VOLUME at 128, 0.5 gives 64.
int toMixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// Set by open() before any backend exists: every other call has a loaded library.
const MixerLibrary* gMixer = nullptr;
const MixerLibrary& mix() { return *gMixer; }
}  // namespace

struct SdlMixerAudioBackend::Impl {
    std::unordered_map<std::string, Mix_Music*> music;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // The effect id each channel was last given; a channel that ended keeps it until reused,
    // which is why stopEffect also checks Mix_Playing.
    std::vector<unsigned> channelEffect = std::vector<unsigned>(kChannels, 0);
    bool pitchNoted = false;

    Mix_Music* loadMusic(const std::string& path) {
        auto it = music.find(path);
        if (it != music.end()) return it->second;
        // Only a loaded file is cached, so a failed one is tried again at the next call.
        Mix_Music* m = mix().LoadMUS(path.c_str());
        // Mix_GetError alone rarely says which file; name it.
        ENG_FAIL_IF(!m, nullptr, "sdl_mixer: cannot load music %s: %s", path.c_str(), Mix_GetError());
        music.emplace(path, m);
        return m;
    }

    Mix_Chunk* loadChunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* c = mix().LoadWAV(path.c_str());
        ENG_FAIL_IF(!c, nullptr, "sdl_mixer: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        chunks.emplace(path, c);
        return c;
    }

    int channelOf(unsigned id) const {
        // 0 marks a channel with no effect, so searching for it would hit the first unused
        // channel.
        if (id == 0) return -1;
        for (int ch = 0; ch < kChannels; ++ch)
            if (channelEffect[ch] == id) return ch;
        return -1;
    }
};

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(OpenError* why) {
    const auto fail = [why](OpenError error) -> std::unique_ptr<SdlMixerAudioBackend> {
        if (why) *why = error;
        return nullptr;
    };
    if (why) *why = OpenError::None;
    // exchange() claims the flag in one step. The failure just below leaves it set, since another
    // backend holds it; every later failure must clear it or no open() could succeed again. An old
    // backend must therefore be destroyed before its successor is opened.
    if (gOpen.exchange(true)) {
        log(LogLevel::Error, "sdl_mixer: already open; only one backend at a time");
        return fail(OpenError::AlreadyOpen);
    }
    if (!gMixer) gMixer = mixerLibrary();
    if (!gMixer) {
        gOpen = false;
        return fail(OpenError::NoLibrary);
    }
    quietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogLevel::Info, "sdl_mixer: cannot start SDL audio: %s", SDL_GetError());
        gOpen = false;
        return fail(OpenError::NoDevice);
    }
    mix().Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // a missing decoder shows up when a file loads
    if (mix().OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
        log(LogLevel::Info, "sdl_mixer: cannot open audio (driver %s): %s",
            SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none", Mix_GetError());
        // Undoes the steps above in reverse, after Mix_GetError() has been read, and frees gOpen
        // last so that no other open() starts amid the teardown.
        mix().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gOpen = false;
        return fail(OpenError::NoDevice);
    }
    mix().AllocateChannels(kChannels);
    log(LogLevel::Info, "sdl_mixer: audio open on driver %s", SDL_GetCurrentAudioDriver());
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(std::make_unique<Impl>()));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback halts before the data it reads is freed, and the data goes before the mixer closes.
    // gOpen is cleared last, once SDL audio is down.
    mix().HaltMusic();
    mix().HaltChannel(-1);
    for (auto& [path, m] : impl_->music) mix().FreeMusic(m);
    for (auto& [path, c] : impl_->chunks) mix().FreeChunk(c);
    mix().CloseAudio();
    mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

// ---- music ----------------------------------------------------------------------------------
bool SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* m = impl_->loadMusic(path);
    if (!m) return false;
    // Mix_PlayMusic counts plays in all: -1 is forever, 1 is once.
    if (mix().PlayMusic(m, loop ? -1 : 1) != 0) {
        log(LogLevel::Error, "sdl_mixer: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::stopMusic() { mix().HaltMusic(); }
void SdlMixerAudioBackend::pauseMusic() { mix().PauseMusic(); }
void SdlMixerAudioBackend::resumeMusic() { mix().ResumeMusic(); }
// Mix_PlayingMusic stays nonzero for paused music, hence the second test.
bool SdlMixerAudioBackend::isMusicPlaying() const { return mix().PlayingMusic() && !mix().PausedMusic(); }
void SdlMixerAudioBackend::setMusicVolume(float volume) { mix().VolumeMusic(toMixVolume(volume)); }
bool SdlMixerAudioBackend::preloadMusic(const std::string& path) { return impl_->loadMusic(path) != nullptr; }

double SdlMixerAudioBackend::musicDuration(const std::string& path) {
    // Loads and caches the file if it is new, so asking for a length also preloads it.
    Mix_Music* m = impl_->loadMusic(path);
    return m ? mix().MusicDuration(m) : -1.0;
}

// ---- effects --------------------------------------------------------------------------------
bool SdlMixerAudioBackend::playEffect(unsigned id, const std::string& path, const EffectParams& params) {
    Mix_Chunk* c = impl_->loadChunk(path);
    if (!c) return false;
    if (params.pitch != 1.0f && !impl_->pitchNoted) {
        impl_->pitchNoted = true;
        log(LogLevel::Info, "sdl_mixer: pitch is not supported; effects play at pitch 1.0");
    }
    // Mix_PlayChannel counts repeats after the first play, unlike Mix_PlayMusic: 0 is once, -1
    // forever. Channel -1 takes the first free one.
    const int ch = mix().PlayChannel(-1, c, params.loop ? -1 : 0);
    // A channel past the table has no slot for its id and could not be stopped by id later, so it
    // is halted and refused.
    if (ch < 0 || ch >= kChannels) {
        if (ch >= 0) mix().HaltChannel(ch);
        log(LogLevel::Warning, "sdl_mixer: no free channel for %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    impl_->channelEffect[ch] = id;
    mix().Volume(ch, toMixVolume(params.gain));
    // Constant sum: the far side fades out as the sound moves over; 255/255 removes the effect,
    // so a reused channel does not keep an old pan.
    const float left = params.pan > 0 ? 1 - params.pan : 1;
    const float right = params.pan < 0 ? 1 + params.pan : 1;
    // Pan 0.5 gives left 0.5 and right 1, sent as 128 and 255; pan -1 gives 255 and 0. Pan must
    // lie in -1 to 1 for both to fit a Uint8.
    mix().SetPanning(ch, static_cast<Uint8>(std::lround(left * 255)), static_cast<Uint8>(std::lround(right * 255)));
    return true;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    const int ch = impl_->channelOf(id);
    if (ch < 0) return;
    impl_->channelEffect[ch] = 0;
    if (mix().Playing(ch)) mix().HaltChannel(ch);
}

void SdlMixerAudioBackend::stopAllEffects() {
    mix().HaltChannel(-1);
    // Clears every slot, so ids given out before now match no channel.
    impl_->channelEffect.assign(kChannels, 0);
}

void SdlMixerAudioBackend::pauseAllEffects() { mix().Pause(-1); }
void SdlMixerAudioBackend::resumeAllEffects() { mix().Resume(-1); }

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const {
    const int ch = impl_->channelOf(id);
    // The table keeps an ended effect's id, so Mix_Playing decides. It counts paused channels too,
    // so a paused effect still gives true.
    return ch >= 0 && mix().Playing(ch);
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& path) { return impl_->loadChunk(path) != nullptr; }

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = impl_->chunks.find(path);
    if (it == impl_->chunks.end()) return;
    // The channels keep their ids in channelEffect, but Mix_Playing is 0 for them once halted, so
    // those effects read as ended. The next play of this path decodes it again.
    mix().FreeChunk(it->second);  // halts every channel playing it first
    impl_->chunks.erase(it);
}

}  // namespace eng
