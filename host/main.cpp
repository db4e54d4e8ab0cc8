// salon: the desktop host of the game. See docs/salon.md for every flag, script line and
// trace event.
#include <cstdio>
#include <string>

#include "host/check/AssetCheck.h"
#include "host/run/GameSession.h"
#include "host/run/HeadlessRunner.h"
#include "host/run/Options.h"
#include "host/run/WindowRunner.h"

int main(int argc, char** argv) {
    host::Options options;
    std::string error;
    // Bad usage exits with 2, which keeps it apart from the 1 that a failed asset check returns.
    if (!host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "salon: %s\n%s", error.c_str(), host::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(host::usageText(), stdout);
        return 0;
    }
    // The check returns before the run flags are looked at, so --headless, --script and --record
    // have no effect on it.
    if (options.checkAssets) return host::checkAssets(host::findResourceDir(options.resourceDir, argv[0]));
    if (options.resourceDir.empty()) options.resourceDir = host::findResourceDir("", argv[0]);
    // A script implies a headless run even without the flag. The result is stored back so that the
    // runner sees the same mode as the choice made here.
    const bool headless = options.headless || !options.scriptFile.empty();
    options.headless = headless;
    if (headless && !options.recordFile.empty()) {
        std::fprintf(stderr, "salon: --record records a session played in the window; it cannot go with --headless or --script\n");
        return 2;
    }
    return headless ? host::runHeadless(options) : host::runWindow(options);
}
