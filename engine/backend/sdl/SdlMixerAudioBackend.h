#pragma once
// The SDL_mixer backend of the audio engine.
//
// Music streams through Mix_Music (WAVE, OGG, MP3); effects are decoded once into chunks and
// played on mixer channels. Pan uses Mix_SetPanning; gain the channel volume.
// Pitch: SDL_mixer has no rate control, so a pitch other than 1.0 is ignored here (the audio
// engine still reports it to observers; a one-time note goes to the log).
//
// With no sound card, set SDL_AUDIODRIVER=dummy (or disk) before open(): everything works and
// nothing is heard. One instance at a time: it owns SDL's audio subsystem while it lives.
// Destroy it (AudioEngine::setBackend(nullptr)) before SDL_Quit.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SdlMixerAudioBackend final : public AudioBackend {
public:
    /// Mixer channels for effects at once; a play with every channel busy fails.
    static constexpr int kChannels = 32;

    /// Why open() gave null.
    enum class OpenError { None, AlreadyOpen, NoLibrary, NoDevice };
    /// Open the audio device (44.1 kHz stereo); null when that fails, with `why` set. A missing
    /// library is logged as an error; no sound device only at info level (the caller says so
    /// once, in its own words), and ALSA's own lines go to the debug log (QuietAlsa.h).
    static std::unique_ptr<SdlMixerAudioBackend> open(OpenError* why = nullptr);
    ~SdlMixerAudioBackend() override;

    const char* name() const override { return "sdl_mixer"; }

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    bool preloadMusic(const std::string& path) override;

    bool playEffect(unsigned id, const std::string& path, const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    /// Length of a music file in seconds as the decoder reports it, or -1 (checks loop seams).
    double musicDuration(const std::string& path);

private:
    struct Impl;
    explicit SdlMixerAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
