#include "game/frame/Animations.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Transition.h"
#include "game/frame/SettingsKeys.h"

namespace {
/// The layers holding the gate, and what the scene asked for meanwhile. Main thread only.
/// Never destroyed: layers still in the tree at exit release their holds after every
/// function-local static is gone.
struct GateHolds {
    std::vector<const Animations*> holders;
    bool wantedOpen = true;
    bool exiting = false;  ///< set at exit, before the settings store goes
};
GateHolds& holds() {
    static GateHolds* h = new GateHolds;
    return *h;
}

void askGate(bool open) {
    GateHolds& h = holds();
    if (!h.holders.empty())
        h.wantedOpen = open;
    else
        settings::set(settings::touchState, open);
}

/// Registered after the settings store exists, so it runs before the store is destroyed and
/// a dialog that dies with the director at exit writes nothing.
void watchForExit() {
    static const bool registered = std::atexit([] { holds().exiting = true; }) == 0;
    (void)registered;
}
}  // namespace

Animations::Animations() {
    askGate(true);
}

Animations::~Animations() {
    // A dialog that goes with its scene while holding the gate hands it to the next scene.
    if (!holds().exiting) releaseSceneTouch();
}

void Animations::enableSceneTouch() {
    askGate(true);
}
void Animations::disableSceneTouch() {
    askGate(false);
}
bool Animations::isSceneTouchEnable() const {
    return settings::get(settings::touchState);
}

void Animations::holdSceneTouch() {
    GateHolds& h = holds();
    if (std::find(h.holders.begin(), h.holders.end(), this) != h.holders.end()) return;
    if (h.holders.empty()) h.wantedOpen = settings::get(settings::touchState);
    watchForExit();
    h.holders.push_back(this);
    settings::set(settings::touchState, false);
}

void Animations::releaseSceneTouch() {
    GateHolds& h = holds();
    const auto at = std::find(h.holders.begin(), h.holders.end(), this);
    if (at == h.holders.end()) return;
    h.holders.erase(at);
    if (h.holders.empty()) settings::set(settings::touchState, h.wantedOpen);
}

bool Animations::isSceneTouchHeld() {
    return !holds().holders.empty();
}

void Animations::runScene(eng::Scene* scene) {
    if (!scene) return;
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kSceneFadeSeconds, scene, eng::Color3B::BLACK));
}
