#pragma once
// What actually makes sound. The audio engine resolves file names, keeps effect ids and tells
// observers; a backend only plays already resolved paths. Backends: NullAudioBackend (the
// default; silent) and SdlMixerAudioBackend (engine/backend/sdl). Main thread only.
#include <string>

namespace eng {

/// How one effect is played; the engine has already clamped every field.
struct EffectParams {
    bool loop = false;  ///< repeat until stopped
    float pitch = 1;    ///< playback rate, 1 = as recorded; a backend may ignore it
    float pan = 0;      ///< -1 (left) .. 0 (centre) .. 1 (right)
    float gain = 1;     ///< 0 (silent) .. 1 (as recorded)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Short name for logs ("null", "sdl_mixer").
    virtual const char* name() const = 0;

    /// Start `path` as the background music, replacing any; false when it cannot be played.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// True while music is audible (started, not paused, not ended).
    virtual bool isMusicPlaying() const = 0;
    /// 0..1.
    virtual void setMusicVolume(float volume) = 0;
    /// Load the music ahead of playMusic; false when it cannot be loaded.
    virtual bool preloadMusic(const std::string& path) = 0;

    /// Play `path` as effect number `id` (chosen by the engine, never reused); false on failure.
    virtual bool playEffect(unsigned id, const std::string& path, const EffectParams& params) = 0;
    /// Stop effect `id` if it still plays; an effect that ended or an unknown id is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    /// True while effect `id` is still sounding.
    virtual bool isEffectPlaying(unsigned id) const = 0;
    /// Decode `path` ahead of playEffect; false when it cannot be loaded.
    virtual bool preloadEffect(const std::string& path) = 0;
    /// Drop the decoded data of `path` (stops it where it plays).
    virtual void unloadEffect(const std::string& path) = 0;
};

}  // namespace eng
