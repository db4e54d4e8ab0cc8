#include "host/Monkey.h"

#include <cstdio>
#include <random>
#include <string>

#include "engine/core/Application.h"
#include "game/bridge/NDKHelper.h"
#include "host/TouchInput.h"

namespace host {

namespace {

// What the host could say, sane or not: the bridge must take all of it.
struct HostText {
    const char* text;
    bool malformed;  // sent on purpose; the game's complaint about it is expected
};
const HostText kHostTexts[] = {
    {R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})", false},
    {R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"-99999999999"}})", false},
    {R"({"calling_method_name":"onCloseReturn"})", false},
    {R"({"calling_method_name":42})", true},
    {R"({"calling_method_name":"returnFromBanner")", true},
    {"", true},
};

}  // namespace

int runMonkey(ScriptHost& host, const Options& o, long events) {
    // Its own generator: the game's random source stays the game's.
    std::mt19937 rng(o.seed ^ 0x5a17u);
    std::uniform_real_distribution<float> x(0, 640), y(0, 960);
    TouchInput finger;
    bool inBackground = false;
    for (long i = 0; i < events; ++i) {
        const unsigned kind = rng() % 100;
        if (kind < 60) {
            const eng::Vec2 p{x(rng), y(rng)};
            finger.down(p);
            if (!host.runFrames(1)) break;
            finger.up(p);
        } else if (kind < 80) {
            const eng::Vec2 from{x(rng), y(rng)}, to{x(rng), y(rng)};
            finger.down(from);
            for (int s = 1; s <= 8; ++s) {
                if (!host.runFrames(1)) break;
                finger.move(from + (to - from) * (static_cast<float>(s) / 8));
            }
            finger.up(to);
        } else if (kind < 83) {
            // Rarer than taps: every back opens or closes a dialog whose "yes" ends the run.
            TouchInput::pressBack();
        } else if (kind < 90) {
            // A trip to the background and back: the frames in between pass with the loop stopped.
            eng::Application* app = eng::Application::getInstance();
            app->applicationDidEnterBackground();
            inBackground = true;
            if (!host.runFrames(1 + static_cast<long>(rng() % 10))) break;
            app->applicationWillEnterForeground();
            inBackground = false;
        } else {
            const HostText& said = kHostTexts[rng() % std::size(kHostTexts)];
            // Said before the game answers, so a reader takes what follows for the test it is.
            if (said.malformed) std::fprintf(stderr, "salon: monkey: a deliberately malformed host message: '%s'\n", said.text);
            NDKHelper::HandleIncomingText(said.text);
        }
        if (!host.runFrames(1 + static_cast<long>(rng() % 30))) break;
    }
    if (inBackground) eng::Application::getInstance()->applicationWillEnterForeground();
    return 0;
}

}  // namespace host
