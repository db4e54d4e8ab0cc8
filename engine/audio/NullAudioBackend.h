#pragma once
// The silent backend: the default, and what headless runs and tests use. It plays nothing and
// keeps no record of calls (observers of the audio engine do that). Music counts as playing
// from playMusic until stop, paused while paused, since silent music never ends; effects never
// count as playing.
#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override { musicStarted_ = false; musicPaused_ = false; }
    void pauseMusic() override { musicPaused_ = true; }
    void resumeMusic() override { musicPaused_ = false; }
    bool isMusicPlaying() const override { return musicStarted_ && !musicPaused_; }
    void setMusicVolume(float) override {}
    bool preloadMusic(const std::string&) override { return true; }

    bool playEffect(unsigned, const std::string&, const EffectParams&) override { return true; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    bool isEffectPlaying(unsigned) const override { return false; }
    bool preloadEffect(const std::string&) override { return true; }
    void unloadEffect(const std::string&) override {}

private:
    bool musicStarted_ = false;
    bool musicPaused_ = false;
};

}  // namespace eng
