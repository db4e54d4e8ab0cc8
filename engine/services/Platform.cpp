/*
 * Each request, a URL, an end or a log line, goes first to the observers of its kind and then to
 * the action itself. The three observer lists draw their ids from one counter. The random
 * functions share one generator, and a flag beside it records whether its seed was given or may
 * still be drawn at start-up.
 */
#include "engine/services/Platform.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

Platform& Platform::get() {
    static Platform instance;
    return instance;
}

bool Platform::openURL(const std::string& url) {
    // The loop runs over a copy, so an observer may add or remove observers while it is being
    // called; the change counts from the next URL on.
    auto observers = urlObservers_;
    for (auto& o : observers) o.fn(url);
    return opener_ ? opener_(url) : false;
}

int Platform::addUrlObserver(std::function<void(const std::string&)> fn) {
    urlObservers_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

void Platform::end(int code) {
    auto observers = endObservers_;
    for (auto& o : observers) o.fn(code);
    if (endHandler_) {
        endHandler_(code);
        return;
    }
    std::exit(code);
}

int Platform::addEndObserver(std::function<void(int)> fn) {
    endObservers_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

void Platform::platformLog(const std::string& tag, LogLevel level, const std::string& text) {
    auto observers = logObservers_;
    for (auto& o : observers) o.fn(tag, level, text);
    logText(level, tag + ": " + text);
}

int Platform::addPlatformLogObserver(std::function<void(const std::string&, LogLevel, const std::string&)> fn) {
    logObservers_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

void Platform::removeObserver(int id) {
    // An id is handed out once across the three lists, so at most one entry goes; an unknown id
    // changes nothing.
    auto drop = [id](auto& v) { v.erase(std::remove_if(v.begin(), v.end(), [id](auto& o) { return o.id == id; }), v.end()); };
    drop(urlObservers_);
    drop(endObservers_);
    drop(logObservers_);
}

float Platform::randomFloat(float lo, float hi) {
    std::uniform_real_distribution<float> d(lo, hi);
    return d(rng_);
}

void Platform::seedRandom(uint32_t seed) {
    rng_.seed(seed);
    seed_ = seed;
    seedGiven_ = true;
}

void Platform::seedRandomAtStartUp() {
    if (seedGiven_) return;
    std::random_device entropy;
    const uint32_t seed = entropy();
    rng_.seed(seed);
    seed_ = seed;
}

void Platform::reset() {
    opener_ = nullptr;
    endHandler_ = nullptr;
    urlObservers_.clear();
    endObservers_.clear();
    logObservers_.clear();
    seedRandom(kDefaultSeed);
}

void Platform::forgetSeed() {
    // This call marks the seed as given, so the flag has to be cleared after it, not before.
    seedRandom(kDefaultSeed);
    seedGiven_ = false;
}

}  // namespace eng
