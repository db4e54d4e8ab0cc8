#pragma once
// Platform services the game uses: open a URL, end the process, the platform log, and a
// seedable random source. Hosts install the real actions; tests and traces observe them.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

class Platform {
public:
    /// The shared instance.
    static Platform& get();

    /// Ask the platform to open `url`; every observer hears it. False when nothing opened it.
    bool openURL(const std::string& url);
    /// What really opens a URL (the desktop host installs one only when asked to).
    void setUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    /// Observers of openURL; returns an id for removeObserver.
    int addUrlObserver(std::function<void(const std::string&)> fn);

    /// End the process with `code` (the host installs what that means; default: std::exit).
    void end(int code);
    void setEndHandler(std::function<void(int)> fn) { endHandler_ = std::move(fn); }
    int addEndObserver(std::function<void(int)> fn);

    /// A line of the platform log with a tag ("main" for the init hook).
    void platformLog(const std::string& tag, LogLevel level, const std::string& text);
    int addPlatformLogObserver(std::function<void(const std::string& tag, LogLevel, const std::string&)> fn);

    void removeObserver(int id);

    /// Seed the random source (the same seed gives the same sequence); start-up keeps it.
    void seedRandom(uint32_t seed);
    /// At start-up: seed the random source from the platform's entropy unless a seed was
    /// given, so that every launch draws its own sequence (the gate's questions, the lines).
    void seedRandomAtStartUp();
    /// The seed of the random source: the one given, or the one start-up drew.
    uint32_t randomSeed() const { return seed_; }
    /// A pseudo-random integer in 0..2147483647, like rand().
    int randomInt() { return static_cast<int>(rng_() & 0x7fffffffu); }
    /// A pseudo-random float in [lo, hi).
    float randomFloat(float lo, float hi);

    /// Drop observers and handlers, reseed with the default seed as a given one (tests).
    void reset();
    /// Back to the default sequence with no seed given, as a fresh process is (tests).
    void forgetSeed();

private:
    std::function<bool(const std::string&)> opener_;
    std::function<void(int)> endHandler_;
    struct UrlObs { int id; std::function<void(const std::string&)> fn; };
    struct EndObs { int id; std::function<void(int)> fn; };
    struct LogObs { int id; std::function<void(const std::string&, LogLevel, const std::string&)> fn; };
    std::vector<UrlObs> urlObservers_;
    std::vector<EndObs> endObservers_;
    std::vector<LogObs> logObservers_;
    int nextId_ = 1;
    static constexpr uint32_t kDefaultSeed = 5489u;  // the generator's own default
    std::mt19937 rng_{kDefaultSeed};
    uint32_t seed_ = kDefaultSeed;
    bool seedGiven_ = false;
};

}  // namespace eng
