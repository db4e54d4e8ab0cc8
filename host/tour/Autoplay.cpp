/*
 * Writes a whole play session as script text and hands it to the script player. autoplayScript()
 * goes from launch through the main menu and girl selection to the four activities in turn, then
 * back to the main menu; the scene tours append their own lines to the same stream and share one
 * screenshot counter through `shot`. Lines run in order and rely on the screen that earlier ones
 * left, so a wait or tap removed in one place upsets what follows.
 */
#include "host/tour/Autoplay.h"

#include <cstdio>
#include <sstream>

#include "game/frame/Animations.h"
#include "game/scenes/navigation/MainMenu.h"
#include "host/tour/DressUpTour.h"
#include "host/tour/HairSpaTour.h"
#include "host/tour/HairStyleTour.h"
#include "host/tour/MakeUpTour.h"

namespace host {

namespace {
// A main-menu screenshot waits for the fade, the intro's pause and the title (logo and
// buttons in), so it shows the menu as a player remembers it.
std::string mainMenuSettledWait() {
    // The extra 0.2 s keeps the shot clear of the moment the last animation ends; the script line
    // carries the sum to two decimals.
    const double seconds = Animations::kSceneFadeSeconds + MainMenu::kIntroDelaySeconds + MainMenu::kTitleSeconds + 0.2;
    char line[32];
    std::snprintf(line, sizeof line, "wait %.2f\n", seconds);
    return line;
}
}  // namespace

std::string autoplayScript(int girl, bool screenshots) {
    std::ostringstream s;
    int step = 0;
    auto shot = [&](const std::string& name) {
        // The step is counted with screenshots off as well, though the number shows only in the
        // lines written when they are on. The first is "01-splash", and the leading zero keeps the
        // names in order up to 99.
        ++step;
        if (screenshots) s << "screenshot " << (step < 10 ? "0" : "") << step << "-" << name << "\n";
    };
    const bool second = girl == 2;
    const std::string suffix = second ? "G2" : "";
    const std::string girlNode = second ? "@girl2" : "@girl1";
    const std::string levels = "GamePlaySceneLevelSelection" + suffix;

    s << "# launch: the policy screen (black, 0.4 s), then the splash, then the main menu\n";
    s << "frames 6\n";
    s << "wait 1.5\n";
    s << "expect scene Splash\n";
    shot("splash");
    s << "wait 3\n";
    s << "expect scene MainMenu\n";
    s << mainMenuSettledWait();
    shot("main-menu");

    // From the main menu, or from an activity's home, to this girl's activity selection.
    auto toActivitySelection = [&](bool fromMainMenu) {
        // Only the first trip starts at the main menu and takes the two selection screenshots.
        // After an activity the home button has already led to the girl selection, and repeats
        // would show the same screens.
        if (fromMainMenu) {
            s << "tap @play\n";
            s << "wait 1.6\n";
        }
        s << "expect scene GamePlaySceneSelection\n";
        if (fromMainMenu) shot("girl-selection");
        s << "tap " << girlNode << "\n";
        s << "expect visible @select_" << (second ? 2 : 1) << "\n";
        if (fromMainMenu) shot("girl-chosen");
        s << "tap @right\n";
        s << "# the host's interstitial card covers the game for a while\n";
        s << "wait overlay\n";
        s << "expect scene " << levels << "\n";
    };
    toActivitySelection(true);
    shot("activity-selection");

    const struct {
        const char* button;
        const char* activity;
        const char* name;
    } activities[] = {{.button = "btn1", .activity = "HairSpa", .name = "hair-spa"},
                      {.button = "btn2", .activity = "HairStyle", .name = "hair-style"},
                      {.button = "btn3", .activity = "MakeUp", .name = "make-up"},
                      {.button = "btn4", .activity = "DressUp", .name = "dress-up"}};
    for (const auto& a : activities) {
        s << "# " << a.name << ", then home to the girl selection\n";
        s << "tap @" << a.button << "\n";
        s << "# in, and the ad-loading overlay (and the ad after it) gone, however long the scene's own take\n";
        s << "wait overlay\n";
        s << "expect scene GamePlayScene" << a.activity << suffix << "\n";
        shot(a.name);
        if (std::string(a.activity) == "HairSpa") hairSpaTour(s, shot);
        if (std::string(a.activity) == "HairStyle") hairStyleTour(s, girl, shot);
        if (std::string(a.activity) == "MakeUp") makeUpTour(s, shot);
        if (std::string(a.activity) == "DressUp") dressUpTour(s, girl, shot);
        s << "tap @home\n";
        s << "wait overlay\n";
        s << "expect scene GamePlaySceneSelection\n";
        // This runs after dress-up too, so the loop ends on the activity selection, which is where
        // the home tap below has to happen.
        toActivitySelection(false);
    }
    s << "# home from the activity selection: the main menu\n";
    s << "tap @root/Sprite_6\n";  // the girl in this scene has a node of that name too
    s << "wait overlay\n";
    s << "expect scene MainMenu\n";
    s << mainMenuSettledWait();
    shot("main-menu-again");
    return s.str();
}

int runAutoplay(GameSession& session, ScriptHost& host, const Options& o) {
    Script script;
    std::string error;
    // The tour text is parsed whole before anything is played, so a bad line ends the run with 2
    // and no tap made.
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
