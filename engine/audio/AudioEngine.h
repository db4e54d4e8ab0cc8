#pragma once
// The audio service: background music and sound effects, on a swappable backend.
//
// Sections: events · engine (backend · music · effects · loading · observers)
//
// File names are resolved through FileUtils' search paths, so the game names a sound the way
// it names an image ("sounds/bg.mp3", "selection.mp3"). A file that is not found is logged
// with its name and the resource root, reported to observers with ok = false, and nothing
// else happens. Every call, found or not, is reported to observers (the trace, tests) after
// it has been handed to the backend. Main thread only.
//
// Pitch: SDL_mixer has no rate control, so a pitch other than 1.0 is reported to observers
// and otherwise ignored by the SDL backend.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// ---- events ---------------------------------------------------------------------------------
/// One call of the audio engine, as observers see it.
struct AudioEvent {
    enum class Kind {
        Music,           ///< playBackgroundMusic: file, loop
        StopMusic,       ///< stopBackgroundMusic
        PauseMusic,      ///< pauseBackgroundMusic
        ResumeMusic,     ///< resumeBackgroundMusic
        Volume,          ///< setBackgroundMusicVolume: volume
        Effect,          ///< playEffect: file, loop, pitch, pan, gain, effectId
        StopEffect,      ///< stopEffect: effectId
        StopAllEffects,  ///< stopAllEffects
        PauseAll,        ///< pauseAll
        ResumeAll,       ///< resumeAll
        Preload,         ///< preloadBackgroundMusic / preloadEffect: file
        Unload,          ///< unloadEffect: file
    };
    Kind kind = Kind::Music;
    std::string file;   ///< the name the caller gave
    std::string path;   ///< where it was found; empty when not found or not a file call
    bool ok = true;     ///< false when the file was missing or the backend refused it
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;  ///< as the caller gave them (before clamping)
    float volume = 1;                    ///< Volume: as given
    unsigned effectId = 0;               ///< Effect (0 when it failed), StopEffect
};

/// Name of a kind as the trace writes it ("music", "volume", "effect", "stop", ...).
const char* audioEventKindName(AudioEvent::Kind kind);

using AudioObserver = std::function<void(const AudioEvent&)>;

// ---- engine ---------------------------------------------------------------------------------
class AudioEngine {
public:
    /// No effect has this id; playEffect returns it on failure.
    static constexpr unsigned kInvalidEffect = 0;

    /// The shared instance (one of the engine's services). Starts on the null backend.
    static AudioEngine* getInstance();

    // ---- backend ----
    /// Switch backend (null = the silent one). The old backend stops and is destroyed; the
    /// music volume carries over. Hosts set it once at start and set null before SDL_Quit.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }

    // ---- music ----
    /// Play `file` as the background music (replacing any), looping forever by default.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// True while the music sounds (started, not paused, not ended).
    bool isBackgroundMusicPlaying() const;
    /// Music volume 0..1 (clamped); kept across tracks and backends. Default 1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // ---- effects ----
    /// Play `file` once (or looping until stopped). pitch: rate, 1 = as recorded (see the top
    /// of this file); pan: -1 left .. 1 right; gain: 0..1. Returns the effect's id, or
    /// kInvalidEffect when the file is missing or cannot be played.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    /// Stop one effect; an id that ended or never existed is ignored.
    void stopEffect(unsigned id);
    void stopAllEffects();
    /// True while effect `id` still sounds (the null backend: never).
    bool isEffectPlaying(unsigned id) const;
    /// Pause / resume the music and every effect (the app going to the background and back).
    void pauseAll();
    void resumeAll();

    // ---- loading ----
    /// Decode ahead of time so the first play does not stall a frame.
    void preloadBackgroundMusic(const std::string& file);
    void preloadEffect(const std::string& file);
    /// Free an effect's decoded data (stops it where it plays).
    void unloadEffect(const std::string& file);

    // ---- observers ----
    /// Hear every call; returns an id for removeObserver.
    int addObserver(AudioObserver fn);
    void removeObserver(int id);

    /// Stop everything, back to the null backend, volume 1, no observers (tests).
    void reset();

private:
    AudioEngine();
    std::string resolve(const std::string& file, const char* what) const;
    void notify(const AudioEvent& event);

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1;
    unsigned nextEffectId_ = 1;
    struct Observer { int id; AudioObserver fn; };
    std::vector<Observer> observers_;
    int nextObserverId_ = 1;
};

}  // namespace eng
