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

    /// Seed the random source (the same seed gives the same sequence).
    void seedRandom(uint32_t seed) { rng_.seed(seed); }
    /// A pseudo-random integer in 0..2147483647, like rand().
    int randomInt() { return static_cast<int>(rng_() & 0x7fffffffu); }
    /// A pseudo-random float in [lo, hi).
    float randomFloat(float lo, float hi);

    /// Drop observers and handlers, reseed (tests).
    void reset();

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
    std::mt19937 rng_{5489u};
};

}  // namespace eng
