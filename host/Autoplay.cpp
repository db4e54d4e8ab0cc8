/*
 * Writes a short script that walks from launch to the main menu, then parses and plays it through
 * the given host. A script that does not parse gives 2; otherwise the player's own code is
 * returned.
 */
#include "host/Autoplay.h"

#include <cstdio>
#include <sstream>

namespace host {

std::string autoplayScript(int girl, bool screenshots) {
    std::ostringstream s;
    // With screenshots off these lines are left out, while the waits and scene checks stay the
    // same.
    auto shot = [&](const char* name) {
        if (screenshots) s << "screenshot " << name << "\n";
    };
    (void)girl;
    s << "# launch: the policy screen, then the splash, then the main menu\n";
    s << "frames 6\n";
    shot("01-policy");
    s << "wait 1.5\n";
    s << "expect scene Splash\n";
    shot("02-splash");
    s << "wait 3\n";
    s << "expect scene MainMenu\n";
    shot("03-main-menu");
    return s.str();
}

int runAutoplay(GameSession& session, ScriptHost& host, const Options& o) {
    Script script;
    std::string error;
    if (!parseScript("autoplay", autoplayScript(o.girl, !o.screenshotsDir.empty()), script, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    ScriptPlayer player(session, host);
    const int code = player.play(script);
    if (!o.screenshotsDir.empty()) std::fprintf(stderr, "salon: autoplay screenshots are in %s\n", o.screenshotsDir.c_str());
    return code;
}

}  // namespace host
