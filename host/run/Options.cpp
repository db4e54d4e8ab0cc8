/*
 * Turns argv into Options, one argument at a time from left to right, and holds the usage text.
 * The number helpers accept a text only when all of it is a number within range, and they write
 * their result only on success. Parsing stops at the first bad argument, with the earlier ones
 * already stored; when a value option is repeated, the last one wins.
 */
#include "host/run/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// long long, not long: long is 32 bits in the browser build, and a frame count or a 32-bit
// unsigned seed must read the same there as on the desktop.
bool parseLong(const char* text, long long lo, long long hi, long long& out) {
    // strtoll would turn an empty text into 0 with end at the terminator, which would then pass as
    // a valid number.
    if (!text || !*text) return false;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // Trailing characters are refused: "12px" leaves end at the p. Both bounds are inclusive.
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseSeconds(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Written as !(v >= 0) so that NaN, which strtod accepts, is refused along with negative
    // numbers. The upper bound also catches infinity, and keeps seconds * 60 at 600 million frames
    // at the most.
    if (*end || !(v >= 0) || v > 1e7) return false;
    out = v;
    return true;
}

// Splits at the first lower-case x, so "640x960" gives 640 and 960, while "1x2x3" leaves "2x3" as
// the height and is refused. w and h change only once both sides have passed.
bool parseSize(const char* text, int& w, int& h) {
    if (!text) return false;
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    long long lw = 0, lh = 0;
    // parseLong wants the number to reach the end of its text, so the width is copied out without
    // the x. The height already ends with the argument.
    const std::string first(text, x);
    if (!parseLong(first.c_str(), 1, 16384, lw) || !parseLong(x + 1, 1, 16384, lh)) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

const char* usageText() {
    // The defaults named in this text are written by hand: a new default size or seed in Options
    // has to be repeated here.
    return "usage: salon [options]\n"
           "  (no options)            play in a window (mouse = finger, Esc/Backspace = back)\n"
           "  --headless              no window; software renderer; virtual clock\n"
           "  --script FILE           play a script, then exit 0 if every expect held\n"
           "  --trace FILE|-          write every observable event as JSON lines\n"
           "  --observe FILE          write what a player sees and hears, frame by frame\n"
           "  --seconds S | --frames N  stop after so much game time\n"
           "  --size WxH              device size in pixels (default 640x960)\n"
           "  --seed N                random source (headless default 1; the window draws its own)\n"
           "  --data-dir DIR          the data folder: settings, and the photos in DIR/gallery\n"
           "                          (default ~/.local/share/salon, or $XDG_DATA_HOME/salon)\n"
           "  --screenshots DIR       where 'screenshot NAME' and autoplay write PNGs\n"
           "  --banner PX | --no-banner  banner height the host stand-in reports, or none\n"
           "  --autoplay [--girl 1|2] a built-in tour through every activity of one girl\n"
           "  --monkey N              N seeded random events\n"
           "  --open-urls             hand web links to the desktop (store pages are only shown)\n"
           "  --no-ads                the host stand-in shows no banner and no ad cards\n"
           "  --no-vsync              the window does not wait for the display (reports its frame cost)\n"
           "  --parental-gate         every link out asks a grown-up first\n"
           "  --carry-look            her hairstyle and make-up stay on her in the later activities and the photo\n"
           "  --record FILE           window: write the session as a script that replays headless\n"
           "  --resources DIR         the resource folder (default: found beside the program)\n"
           "  --check-assets          verify every file and name the scenes use\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only a look ahead, null at the last argument. A branch that uses the value must also
        // step i past it, or the value would be read next as an option.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Has to come before any use of value, which may be null.
        auto needValue = [&]() -> bool {
            if (value) return true;
            error = arg + " needs a value";
            return false;
        };
        // Returns false in every case, so a branch can set the error and leave in one statement.
        auto bad = [&]() {
            error = "bad value for " + arg + ": " + (value ? value : "");
            return false;
        };
        long long n = 0;
        if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--headless") o.headless = true;
        else if (arg == "--autoplay") o.autoplay = true;
        else if (arg == "--open-urls") o.openUrls = true;
        else if (arg == "--no-ads") o.noAds = true;
        else if (arg == "--no-vsync") o.noVsync = true;
        else if (arg == "--parental-gate") o.parentalGate = true;
        else if (arg == "--carry-look") o.carryLook = true;
        else if (arg == "--check-assets") o.checkAssets = true;
        else if (arg == "--no-banner") o.bannerPixels.reset();
        else if (arg == "--script") { if (!needValue()) return false; o.scriptFile = value; ++i; }
        else if (arg == "--trace") { if (!needValue()) return false; o.traceFile = value; ++i; }
        else if (arg == "--observe") { if (!needValue()) return false; o.observeFile = value; ++i; }
        else if (arg == "--data-dir") { if (!needValue()) return false; o.dataDir = value; ++i; }
        else if (arg == "--screenshots") { if (!needValue()) return false; o.screenshotsDir = value; ++i; }
        else if (arg == "--resources") { if (!needValue()) return false; o.resourceDir = value; ++i; }
        else if (arg == "--record") { if (!needValue()) return false; o.recordFile = value; ++i; }
        else if (arg == "--seconds") {
            double s = 0;
            if (!needValue()) return false;
            if (!parseSeconds(value, s)) return bad();
            o.seconds = s;
            ++i;
        } else if (arg == "--frames") {
            if (!needValue()) return false;
            // Zero is a real limit, distinct from no limit because frames is an optional: a
            // headless run then steps no frame through runFrames.
            if (!parseLong(value, 0, 1LL << 40, n)) return bad();
            o.frames = n;
            ++i;
        } else if (arg == "--size") {
            if (!needValue()) return false;
            if (!parseSize(value, o.width, o.height)) return bad();
            ++i;
        } else if (arg == "--seed") {
            if (!needValue()) return false;
            // Exactly the range of uint32_t, so the cast below loses nothing: 4294967296 is
            // refused instead of wrapping to 0.
            if (!parseLong(value, 0, 0xffffffffLL, n)) return bad();
            o.seed = static_cast<uint32_t>(n);
            // Seed 1 is also the default, so the number alone cannot tell whether it was asked
            // for. GameSession::start needs to know, because a window run is seeded only on
            // request.
            o.seedGiven = true;
            ++i;
        } else if (arg == "--banner") {
            if (!needValue()) return false;
            // Zero is still a reported height, unlike --no-banner, which empties the optional. Of
            // the two options, the later one on the command line holds.
            if (!parseLong(value, 0, 100000, n)) return bad();
            o.bannerPixels = static_cast<int>(n);
            ++i;
        } else if (arg == "--girl") {
            if (!needValue()) return false;
            if (!parseLong(value, 1, 2, n)) return bad();
            o.girl = static_cast<int>(n);
            ++i;
        } else if (arg == "--monkey") {
            if (!needValue()) return false;
            if (!parseLong(value, 0, 100000000, n)) return bad();
            // An optional holding 0 counts as given, so --monkey 0 still picks the monkey run in
            // runHeadless, not the plain ten seconds.
            o.monkeyEvents = n;
            ++i;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace host
