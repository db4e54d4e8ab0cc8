/*
 * Resets the shared settings to their launch values, then moves on to the splash by itself. init
 * does the writing, so the values are in place before the timed hand-over creates the next scene.
 */
#include "game/scenes/navigation/Policy.h"

#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "game/frame/SceneFactory.h"
#include "game/frame/SettingsKeys.h"
#include "game/scenes/navigation/Splash.h"

Policy* Policy::create() { return eng::createObject<Policy>(); }
eng::Scene* Policy::createScene() { return makeSceneWithLayer<Policy>("Policy"); }

bool Policy::init() {
    // If the base fails, no setting is written.
    if (!loadAd::init()) return false;
    handedOver = false;
    eng::Director::getInstance()->getTextureCache()->removeAllTextures();
    // The launch state the rest of the game relies on, whatever the previous run left.
    settings::set(settings::scaleY, false);
    settings::set(settings::adData, 0);
    settings::set(settings::soundState, true);
    settings::set(settings::effectState, true);
    settings::set(settings::firstStart, true);
    settings::set(settings::touchState, true);
    // Stays false until MainMenu::onEnter turns it on.
    settings::set(settings::bannerAllowed, false);
    settings::set(settings::useCase, 2);
    settings::set(settings::load, 5);
    settings::set(settings::show, 1);
    return true;
}

void Policy::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // The 0.4 s count from the end of the enter transition, not from init.
    runAction(eng::Sequence::create({eng::DelayTime::create(kHandOverSeconds),
                                     eng::CallFunc::create([this] { runScene(Splash::createScene()); })}));
}
