/*
 * Plays random input into the running game and watches how it holds up. play() draws one event at
 * a time from a seeded generator (a tap, drag, back key, trip to the background, host message or
 * idle spell) and lets frames run for it. A frame observer checks the touch gate meanwhile and
 * writes a failure into the shared report, which frames() and the loop read to stop the run.
 * runMonkey() turns the report into a summary and an exit code.
 */
#include "host/tour/Monkey.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "game/frame/Animations.h"
#include "game/frame/SettingsKeys.h"
#include "game/promotion/exitMenu.h"
#include "host/script/NodeFinder.h"
#include "host/run/TouchInput.h"

namespace host {

namespace {

constexpr float kDesignW = 640, kDesignH = 960;
// A node smaller than this is hard to hit on purpose; one larger than a quarter of the screen
// (a background) is hit by any random point anyway.
constexpr float kMinTarget = 24;
// A quarter of 640 x 960 is 153600 square units: a 400 x 300 panel is a target, a 640 x 300 one is
// not.
constexpr float kMaxTargetShare = 0.25f;
constexpr int kDragMoves = 8;
constexpr int kAimTries = 6;

eng::Node* runningScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // During a transition the running scene is the wrapper; the incoming scene is the one whose
    // nodes are wanted.
    if (auto* t = dynamic_cast<eng::TransitionScene*>(scene)) scene = t->getInScene();
    return scene;
}

/// Visible named nodes of a touchable size, and the boxes of every exit dialog's "yes".
struct SceneTargets {
    std::vector<eng::Rect> targets;
    std::vector<eng::Rect> quitButtons;
    bool dialogOpen = false;
};

void collect(eng::Node* n, bool underDialog, SceneTargets& out) {
    if (!n->isVisible()) return;
    if (auto* dialog = dynamic_cast<exitMenu*>(n)) {
        // The flag is passed by value, so it marks this dialog's descendants and not its siblings.
        underDialog = true;
        out.dialogOpen |= dialog->isOpen();
    }
    if (!n->getName().empty() && !dynamic_cast<eng::Scene*>(n)) {
        const eng::Rect box = worldBox(n);
        // Noted apart from the size test below: a "yes" has to be avoided however small or large
        // it is.
        if (underDialog && n->getName() == "yes") out.quitButtons.push_back(box);
        const float area = box.size.width * box.size.height;
        if (box.size.width >= kMinTarget && box.size.height >= kMinTarget && area <= kMaxTargetShare * kDesignW * kDesignH)
            out.targets.push_back(box);
    }
    for (eng::Node* child : n->getChildren()) collect(child, underDialog, out);
}

SceneTargets sceneTargets() {
    SceneTargets t;
    if (eng::Node* scene = runningScene()) collect(scene, false, t);
    return t;
}

/// A dialog, popup or the parental gate holds the scene's touch gate while it is in.
bool anyDialogOpen() { return Animations::isSceneTouchHeld() || sceneTargets().dialogOpen; }

/// One host text, and whether it is malformed on purpose.
struct HostText {
    std::string text;
    bool malformed;
};

// params is pasted in as raw JSON, so it must already be written as a JSON value; when it is empty
// the key is left out altogether.
std::string message(const std::string& name, const std::string& params) {
    return "{\"calling_method_name\":\"" + name + "\"" + (params.empty() ? "" : ",\"calling_method_params\":" + params) + "}";
}

/// What a host could say, sane or not: the bridge must take all of it.
HostText hostText(std::mt19937& rng) {
    // Ten equal shares: two for a plausible banner height, one for each of the other cases, and
    // the last falls through to one of three broken texts.
    switch (rng() % 10) {
        case 0:
        case 1: return {message("returnFromBanner", "{\"bundleid\":\"" + std::to_string(rng() % 300) + "\"}"), false};
        // Valid JSON whose number lies far below what a 64-bit integer holds, so this tries the
        // conversion and not the parsing.
        case 2: return {message("returnFromBanner", "{\"bundleid\":\"-99999999999999999999\"}"), false};
        case 3: return {message("returnFromBanner", "{\"bundleid\":\"tall\"}"), false};
        case 4: return {message("onCloseReturn", ""), false};
        case 5: return {message("noSuchMessage" + std::to_string(rng() % 100), "{\"a\":\"b\"}"), false};
        case 6: return {message("returnFromBanner", "{\"bundleid\":\"" + std::string(100000, '7') + "\"}"), false};
        case 7: return {std::string("{\"calling_method_name\":\"ret\xff\xfeurn\"}"), true};
        // The bytes 0xff and 0xfe never occur in UTF-8, so the name is not a legal JSON string.
        case 8: return {std::string(2000, '[') , true};
        default: break;
    }
    const char* const broken[] = {R"({"calling_method_name":42})", R"({"calling_method_name":"returnFromBanner")", ""};
    return {broken[rng() % std::size(broken)], true};
}

class Monkey {
public:
    // The seed fixes the random sequence, so the same seed against the same game behaviour repeats
    // the events.
    Monkey(GameSession& session, ScriptHost& host, const Options& o)
        : session_(session), host_(host), rng_(o.seed ^ 0x5a17u) {}

    MonkeyReport play(long events) {
        report_.asked = events;
        eng::Director* d = eng::Director::getInstance();
        // Every frame, as the trace does: a scene can come and go within one event's frames.
        const int observer = d->addFrameObserver([this] {
            report_.scenes.insert(GameSession::runningSceneName());
            checkGate();
        });
        for (long i = 0; i < events && report_.failure.empty(); ++i) {
            if (!sendOne()) {
                // An empty failure here means that the frames ended for a reason other than the
                // gate check, which is reported as the game having ended.
                if (report_.failure.empty())
                    report_.failure = "the game ended after " + std::to_string(report_.sent) + " of " +
                                      std::to_string(events) + " events";
                break;
            }
            ++report_.sent;
        }
        d->removeFrameObserver(observer);
        // A failure can stop an event halfway, with the app in the background or a finger still
        // down; both are put back before returning.
        if (inBackground_ && eng::Application::getInstance())
            eng::Application::getInstance()->applicationWillEnterForeground();
        if (finger_.isDown()) finger_.up({0, 0});
        return report_;
    }

private:
    // False either when the host stops running frames or when checkGate() has recorded a failure;
    // sendOne() then returns without finishing its event.
    bool frames(long n) { return host_.runFrames(n) && report_.failure.empty(); }

    /// A point to touch: half the time the centre of a node the scene shows, never an exit
    /// dialog's "yes" (the run must go on).
    bool aim(eng::Vec2& out) {
        const SceneTargets scene = sceneTargets();
        for (int tries = 0; tries < kAimTries; ++tries) {
            eng::Vec2 p{x_(rng_), y_(rng_)};
            if (!scene.targets.empty() && rng_() % 2 == 0) {
                const eng::Rect& box = scene.targets[rng_() % scene.targets.size()];
                p = {box.getMidX(), box.getMidY()};
            }
            bool quits = false;
            for (const eng::Rect& yes : scene.quitButtons) quits |= yes.containsPoint(p);
            if (!quits) {
                out = p;
                return true;
            }
        }
        // Six draws in a row fell on a "yes". The caller lets one frame pass instead, and the
        // event still counts as sent.
        return false;
    }

    bool sendOne() {
        // Out of 100: 50 taps, 15 drags, 3 back presses, 4 trips to the background, 8 host
        // messages and 20 idle spells.
        const unsigned kind = rng_() % 100;
        eng::Vec2 from, to;
        if (kind < 50) {
            if (!aim(from)) return frames(1);
            finger_.down(from);
            if (!frames(1)) return false;
            finger_.up(from);
        } else if (kind < 65) {
            if (!aim(from) || !aim(to)) return frames(1);
            finger_.down(from);
            for (int s = 1; s <= kDragMoves; ++s) {
                if (!frames(1)) return false;
                // Eight equal steps, one per frame: going from x = 100 to 500, the finger is at
                // 150 after the first, at 300 after the fourth and at 500 after the last.
                finger_.move(from + (to - from) * (static_cast<float>(s) / kDragMoves));
            }
            finger_.up(to);
        } else if (kind < 68) {
            TouchInput::pressBack();
        } else if (kind < 72) {
            // A trip to the background and back: the frames in between pass with the loop stopped.
            eng::Application* app = eng::Application::getInstance();
            if (!app) return frames(1);
            app->applicationDidEnterBackground();
            inBackground_ = true;
            if (!frames(1 + static_cast<long>(rng_() % 10))) return false;
            app->applicationWillEnterForeground();
            inBackground_ = false;
        } else if (kind < 80) {
            const HostText said = hostText(rng_);
            // Said before the game answers, so a reader takes what follows for the test it is.
            if (said.malformed)
                std::fprintf(stderr, "salon: monkey: a deliberately malformed host message: '%.60s'\n", said.text.c_str());
            session_.standIn()->send(said.text);
        } else {
            return frames(1 + static_cast<long>(rng_() % 120));
        }
        // Between 1 and 10 frames let the event take effect, while often leaving the next one to
        // arrive in the middle of an animation.
        return frames(1 + static_cast<long>(rng_() % 10));
    }

    void checkGate() {
        ++report_.gateChecks;
        const double now = eng::Director::getInstance()->getTotalTime();
        // An open gate or a dialog resets the clock, so only an unbroken closed stretch counts. -1
        // means that no stretch is running; closed at 12.0 and still closed at 14.5 gives 2.5 s.
        if (settings::get(settings::touchState) || anyDialogOpen()) {
            closedSince_ = -1;
            return;
        }
        if (closedSince_ < 0) closedSince_ = now;
        const double closed = now - closedSince_;
        if (closed > report_.longestClosedGate) report_.longestClosedGate = closed;
        if (closed > kStuckGateSeconds && report_.failure.empty()) {
            char why[160];
            std::snprintf(why, sizeof why, "the touch gate stayed closed for %.1f s in %s with no dialog open", closed,
                          GameSession::runningSceneName().c_str());
            report_.failure = why;
        }
    }

    GameSession& session_;
    ScriptHost& host_;
    std::mt19937 rng_;
    std::uniform_real_distribution<float> x_{0, kDesignW}, y_{0, kDesignH};
    TouchInput finger_;
    MonkeyReport report_;
    bool inBackground_ = false;
    double closedSince_ = -1;
};

}  // namespace

MonkeyReport playMonkey(GameSession& session, ScriptHost& host, const Options& o, long events) {
    Monkey monkey(session, host, o);
    return monkey.play(events);
}

// The summary is printed whether or not the run failed. The exit code is 1 for a recorded failure,
// be it a stuck gate or a game that ended early, and 0 otherwise.
int runMonkey(GameSession& session, ScriptHost& host, const Options& o, long events) {
    const MonkeyReport r = playMonkey(session, host, o, events);
    std::string scenes;
    for (const std::string& s : r.scenes) scenes += (scenes.empty() ? "" : ", ") + s;
    std::fprintf(stderr,
                 "salon: monkey: %ld of %ld events sent (seed %u); %zu scenes visited: %s; touch gate checked in %ld "
                 "frames, longest closed with no dialog open %.2f s\n",
                 r.sent, r.asked, o.seed, r.scenes.size(), scenes.c_str(), r.gateChecks, r.longestClosedGate);
    if (!r.failure.empty()) {
        std::fprintf(stderr, "salon: monkey: FAILED: %s\n", r.failure.c_str());
        return 1;
    }
    return 0;
}

}  // namespace host
