#include "game/frame/Animations.h"

#include "engine/core/Director.h"
#include "engine/scene/Transition.h"
#include "game/frame/SettingsKeys.h"

Animations::Animations() { settings::set(settings::touchState, true); }

void Animations::enableSceneTouch() { settings::set(settings::touchState, true); }
void Animations::disableSceneTouch() { settings::set(settings::touchState, false); }
bool Animations::isSceneTouchEnable() const { return settings::get(settings::touchState); }

void Animations::runScene(eng::Scene* scene) {
    if (!scene) return;
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kSceneFadeSeconds, scene, eng::Color3B::BLACK));
}
