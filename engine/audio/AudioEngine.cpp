/*
 * Passes calls that play, stop, pause, load or unload sound on to the current backend, then tells
 * the observers what was asked and how it went. File calls first turn the name into a path; an
 * empty path means not found, and the backend is then left alone. Events keep the caller's own
 * numbers, while the backend gets clamped ones. backend_ is never null, as the constructor,
 * setBackend() and reset() fall back to the silent one, so methods use it unchecked.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {
// NaN counts as the low end, so a bad value can only make things quieter.
float clampUnit(float v, float lo, float hi) {
    // std::clamp would hand NaN back, since comparisons with NaN are false, so it is caught first;
    // infinities clamp to lo or hi like other numbers.
    if (std::isnan(v)) return lo;
    return std::clamp(v, lo, hi);
}
}  // namespace

// With no default case, compilers can warn when a new Kind lacks a name; "unknown" covers values
// outside the enum.
const char* audioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Music: return "music";
        case AudioEvent::Kind::StopMusic: return "stop-music";
        case AudioEvent::Kind::PauseMusic: return "pause-music";
        case AudioEvent::Kind::ResumeMusic: return "resume-music";
        case AudioEvent::Kind::Volume: return "volume";
        case AudioEvent::Kind::Effect: return "effect";
        case AudioEvent::Kind::StopEffect: return "stop-effect";
        case AudioEvent::Kind::StopAllEffects: return "stop";
        case AudioEvent::Kind::PauseAll: return "pause-all";
        case AudioEvent::Kind::ResumeAll: return "resume-all";
        case AudioEvent::Kind::Preload: return "preload";
        case AudioEvent::Kind::Unload: return "unload";
    }
    return "unknown";
}

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) {}

// ---- backend --------------------------------------------------------------------------------
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend stops before the assignment destroys it. Observers hear nothing of a switch,
    // and nextEffectId_ runs on, so the new backend's effects do not start again at the old ids.
    if (backend_) {
        backend_->stopAllEffects();
        backend_->stopMusic();
    }
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    log(LogLevel::Info, "audio: using the %s backend", backend_->name());
}

// ---- music ----------------------------------------------------------------------------------
void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Music;
    e.file = file;
    e.loop = loop;
    e.path = resolve(file, "music");
    // The && keeps an empty path from the backend. The line below logs only a backend refusal,
    // because resolve() has already logged a missing file.
    e.ok = !e.path.empty() && backend_->playMusic(e.path, loop);
    if (!e.path.empty() && !e.ok) log(LogLevel::Error, "audio: cannot play music %s", e.path.c_str());
    notify(e);
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopMusic();
    AudioEvent e;
    e.kind = AudioEvent::Kind::StopMusic;
    notify(e);
}

void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseMusic();
    AudioEvent e;
    e.kind = AudioEvent::Kind::PauseMusic;
    notify(e);
}

void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeMusic();
    AudioEvent e;
    e.kind = AudioEvent::Kind::ResumeMusic;
    notify(e);
}

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is stored for the getter and the next backend, while the event carries the
    // raw one: 1.5 plays at 1 but is reported as 1.5.
    musicVolume_ = clampUnit(volume, 0, 1);
    backend_->setMusicVolume(musicVolume_);
    AudioEvent e;
    e.kind = AudioEvent::Kind::Volume;
    e.volume = volume;
    notify(e);
}

// ---- effects --------------------------------------------------------------------------------
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Effect;
    e.file = file;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    e.path = resolve(file, "effect");
    if (!e.path.empty()) {
        EffectParams params;
        params.loop = loop;
        // Zero, negative, infinite and NaN pitches become 1. A NaN pan goes to the centre rather
        // than to the low end, which would be hard left; gain 2.5 becomes 1 and a NaN gain 0.
        params.pitch = (std::isfinite(pitch) && pitch > 0) ? pitch : 1.0f;
        params.pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
        params.gain = clampUnit(gain, 0, 1);
        // The id is taken before the backend answers, so a refused play uses one up: if id 4 is
        // refused, the call returns kInvalidEffect and the next effect gets 5.
        const unsigned id = nextEffectId_++;
        if (backend_->playEffect(id, e.path, params)) {
            e.effectId = id;
        } else {
            log(LogLevel::Error, "audio: cannot play effect %s", e.path.c_str());
        }
    }
    e.ok = e.effectId != kInvalidEffect;
    notify(e);
    return e.effectId;
}

void AudioEngine::stopEffect(unsigned id) {
    // Id 0 is what a failed playEffect() returns, so callers may pass its result on unchecked; the
    // event goes out either way.
    if (id != kInvalidEffect) backend_->stopEffect(id);
    AudioEvent e;
    e.kind = AudioEvent::Kind::StopEffect;
    e.effectId = id;
    notify(e);
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
    AudioEvent e;
    e.kind = AudioEvent::Kind::StopAllEffects;
    notify(e);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    return id != kInvalidEffect && backend_->isEffectPlaying(id);
}

void AudioEngine::pauseAll() {
    backend_->pauseMusic();
    backend_->pauseAllEffects();
    AudioEvent e;
    e.kind = AudioEvent::Kind::PauseAll;
    notify(e);
}

void AudioEngine::resumeAll() {
    // No record is kept of what was paused before pauseAll(), so music paused earlier on its own
    // starts again here too.
    backend_->resumeMusic();
    backend_->resumeAllEffects();
    AudioEvent e;
    e.kind = AudioEvent::Kind::ResumeAll;
    notify(e);
}

// ---- loading --------------------------------------------------------------------------------
void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Preload;
    e.file = file;
    e.path = resolve(file, "music");
    e.ok = !e.path.empty() && backend_->preloadMusic(e.path);
    if (!e.path.empty() && !e.ok) log(LogLevel::Error, "audio: cannot load music %s", e.path.c_str());
    notify(e);
}

void AudioEngine::preloadEffect(const std::string& file) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Preload;
    e.file = file;
    e.path = resolve(file, "effect");
    e.ok = !e.path.empty() && backend_->preloadEffect(e.path);
    if (!e.path.empty() && !e.ok) log(LogLevel::Error, "audio: cannot load effect %s", e.path.c_str());
    notify(e);
}

void AudioEngine::unloadEffect(const std::string& file) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Unload;
    e.file = file;
    // Unloading something never loaded is harmless, so a missing file is not an error here.
    e.path = FileUtils::getInstance()->fullPathForFilename(file);
    // Here ok means that the file was found; the backend's unloadEffect() returns nothing to
    // report.
    e.ok = !e.path.empty();
    if (e.ok) backend_->unloadEffect(e.path);
    notify(e);
}

// ---- observers ------------------------------------------------------------------------------
int AudioEngine::addObserver(AudioObserver fn) {
    observers_.push_back({nextObserverId_, std::move(fn)});
    return nextObserverId_++;
}

void AudioEngine::removeObserver(int id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; }),
                     observers_.end());
}

void AudioEngine::notify(const AudioEvent& event) {
    // A copy, so an observer may add or remove observers while being told.
    auto observers = observers_;
    // An observer removed during this loop still hears this event from the copy, so anything it
    // refers to must outlive the loop; one added meanwhile is not in the copy.
    for (auto& o : observers) o.fn(event);
}

std::string AudioEngine::resolve(const std::string& file, const char* what) const {
    const FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        std::string searched;
        for (const std::string& sp : files->getSearchPaths()) searched += (searched.empty() ? "" : ", ") + sp;
        log(LogLevel::Error, "audio: %s file \"%s\" not found (root \"%s\", search paths: %s)", what, file.c_str(),
            files->getResourceRoot().c_str(), searched.empty() ? "none" : searched.c_str());
    }
    return path;
}

void AudioEngine::reset() {
    // Observers go first and the backend is stopped directly, so a reset sends no events.
    // nextObserverId_ keeps counting, so an id from before the reset cannot remove an observer
    // added after it.
    observers_.clear();
    musicVolume_ = 1;
    nextEffectId_ = 1;
    backend_->stopAllEffects();
    backend_->stopMusic();
    backend_ = std::make_unique<NullAudioBackend>();
}

}  // namespace eng
