#pragma once
// The command line of `salon`.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct Options {
    bool headless = false;
    std::string scriptFile;       ///< --script: play it, exit 0 if every expect held
    std::string traceFile;        ///< --trace: "-" = stdout
    std::string observeFile;      ///< --observe: what a player sees and hears, frame by frame
    std::optional<double> seconds;  ///< --seconds: stop after so much game time
    std::optional<long long> frames;  ///< --frames
    int width = 640, height = 960;  ///< --size WxH, device pixels
    uint32_t seed = 1;              ///< --seed (headless runs use 1 without it)
    bool seedGiven = false;         ///< --seed was given: the window keeps it too
    std::string dataDir;            ///< --data-dir: settings and the photo
    std::string screenshotsDir;     ///< --screenshots
    std::optional<int> bannerPixels = 100;  ///< --banner PX; --no-banner = none
    bool autoplay = false;
    int girl = 1;                   ///< --girl 1|2 (autoplay)
    std::optional<long long> monkeyEvents;  ///< --monkey N
    bool openUrls = false;          ///< --open-urls
    bool noAds = false;             ///< --no-ads: the stand-in shows no banner and no ad cards
    bool noVsync = false;           ///< --no-vsync: the window draws as fast as it can (to measure a frame)
    bool parentalGate = false;      ///< --parental-gate: every link out asks a grown-up first
    bool carryLook = false;         ///< --carry-look: hair and make-up stay on the girl in later activities
    std::string recordFile;         ///< --record FILE: write the window session as a script
    bool checkAssets = false;       ///< --check-assets
    std::string resourceDir;        ///< --resources DIR (default: found next to the program)
    bool help = false;
};

/// Parse argv; false with `error` set when an argument is unknown or malformed.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

/// The usage text `salon --help` prints.
const char* usageText();

}  // namespace host
