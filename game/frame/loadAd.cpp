/*
 * Covers a layer with a loading picture and a timed bar, then asks the host for an interstitial.
 * loadInterAd stores the layer and menu that the later steps use, and showAd builds the overlay
 * and starts a timed sequence on this object. When the sequence ends, it clears the overlay,
 * registers onCloseReturn and only then sends the request. onCloseReturn ends the loading state
 * and enables the menu.
 */
#include "game/frame/loadAd.h"

#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/NDKHelper.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/frame/SettingsKeys.h"

namespace {
// The bar waits 1 s and fills for 3 s, so it is full 4 s after the overlay appears;
// kOverlaySeconds has to leave room for that.
constexpr double kBarDelaySeconds = 1.0;
constexpr double kBarFillSeconds = 3.0;

/// Add `node` (when it exists) to `layer` at `at`, at the overlay's z-order.
template <class T>
T* placeOverlayNode(T* node, eng::Layer* layer, eng::Vec2 at) {
    if (!node) return nullptr;
    node->setPosition(at);
    layer->addChild(node, loadAd::kOverlayZ);
    return node;
}
}  // namespace

bool loadAd::init() { return Animations::init(); }

void loadAd::loadInterAd(eng::Layer* layer, eng::Menu* menu) {
    targetLayer = layer;
    targetMenu = menu;
    showAd();
}

void loadAd::showAd() {
    // Leaving before any state changes matters: only the sequence below turns touch back on.
    if (!targetLayer) return;
    overlayShowing = true;
    disableSceneTouch();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // With a visible height of 1000 the bar sits at y 160 and the title at 630.
    barPosition = {visible.width / 2, visible.height / 2 - visible.height * 34 / 100};
    titlePosition = {visible.width / 2, visible.height / 2 + visible.height * 13 / 100};

    background = placeOverlayNode(eng::Sprite::create(Names::kBackground), targetLayer,
                                  {visible.width / 2, visible.height / 2});
    title = placeOverlayNode(eng::Sprite::create(Names::kTitle), targetLayer, titlePosition);
    strip = placeOverlayNode(eng::Sprite::create(Names::kStrip), targetLayer, barPosition);
    if (eng::Sprite* bar = eng::Sprite::create(Names::kBar)) {
        progressBar = eng::ProgressTimer::create(bar);
        progressBar->setType(eng::ProgressTimer::Type::Bar);
        // Only the width changes, and the midpoint's x of 0 pins the left edge, so the bar fills
        // rightwards.
        progressBar->setBarChangeRate({1, 0});
        progressBar->setMidpoint({0, 0.5f});
        progressBar->setPercentage(0);
        placeOverlayNode(progressBar, targetLayer, barPosition);
    }
    // The art is landscape; the game is portrait.
    if (background && visible.width < visible.height) background->setRotation(90);

    if (progressBar)
        progressBar->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kBarDelaySeconds), eng::ProgressTo::create(kBarFillSeconds, 100)}));

    eng::Layer* layer = targetLayer;
    runAction(eng::Sequence::create({eng::DelayTime::create(kOverlaySeconds), eng::CallFunc::create([this, layer] {
        overlayShowing = false;
        enableSceneTouch();
        // A piece whose image failed to load is null and is skipped.
        for (eng::Node* node : {static_cast<eng::Node*>(strip), static_cast<eng::Node*>(progressBar),
                                static_cast<eng::Node*>(title), static_cast<eng::Node*>(background)})
            if (node) node->removeFromParentAndCleanup(true);
        strip = nullptr;
        progressBar = nullptr;
        title = nullptr;
        background = nullptr;
        // Emptying the group first keeps repeated overlays from piling up registrations.
        NDKHelper::RemoveSelectorsInGroup("AdSelectors");
        NDKHelper::AddSelector("AdSelectors", message::kOnCloseReturn, ndkSelector(&loadAd::onCloseReturn),
                               layer);
        eng::Dictionary* params = eng::Dictionary::create();
        // The value comes first and the key second.
        params->setObject(eng::String::create(message::kLoadADMob), message::kBundleId);
        SendMessageWithParams(message::kLoadAdMobInterstitial, params);
    })}));
}

void loadAd::onCloseReturn(eng::Node*, void*) {
    eng::log(eng::LogLevel::Debug, "i am called onCloseReturn");
    setSceneScale(targetLayer);
    settings::set(settings::isOnLoading, false);
    if (targetMenu) targetMenu->setEnabled(true);
}
