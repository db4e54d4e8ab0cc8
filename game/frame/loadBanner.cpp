/*
 * Fits a scene layer under the host's banner or requests one. The settings choose the path in
 * setSceneScale: a reported banner is shown and the layer squeezed at once, otherwise an allowed
 * one is requested through setScale. The request path itself changes no scale.
 */
#include "game/frame/loadBanner.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "game/bridge/BannerMetrics.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/NDKHelper.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/frame/SettingsKeys.h"

bool loadBanner::init() { return eng::Layer::init(); }

float loadBanner::squeezeFor(float bannerHeight, int deviceHeight) {
    // A height of zero or less would give clamp a reversed range or a zero divisor, so the scene
    // stays unsqueezed. For example, banner 96 on height 960 gives 0.9.
    if (deviceHeight <= 0) return 1.0f;
    return bannerSceneScale(std::clamp(bannerHeight, 0.0f, static_cast<float>(deviceHeight)), deviceHeight);
}

void loadBanner::setSceneScale(eng::Layer* layer) {
    if (!layer) return;
    const bool bannerReported = settings::get(settings::scaleY);
    const bool bannerAllowed = settings::get(settings::bannerAllowed);
    if (bannerReported) {
        SendMessageWithParams(message::kShowAd, nullptr);
        const int deviceHeight = deviceSceneHeight();
        const float bannerHeight = static_cast<float>(settings::get(settings::adData));
        eng::log(eng::LogLevel::Debug, "ad size form java %f", bannerHeight);
        eng::log(eng::LogLevel::Debug, "device scene height %d", deviceHeight);
        const float scale = squeezeFor(bannerHeight, deviceHeight);
        eng::log(eng::LogLevel::Debug, "scale of scene %f", scale);
        // Scaling from the bottom-left corner keeps the lower edge in place and frees the space at
        // the top.
        layer->setAnchorPoint({0, 0});
        layer->setScaleY(scale);
        return;
    }
    if (bannerAllowed) {
        // Set before setScale, which registers the callback with this layer.
        bannerLayer = layer;
        setScale();
    }
}

void loadBanner::setScale() {
    eng::Dictionary* params = eng::Dictionary::create();
    params->setObject(eng::String::create(message::kLoadADMob), message::kBundleId);
    SendMessageWithParams(message::kLoadAdMobBanner, params);
    // Clearing the group first keeps repeated requests from piling up callbacks.
    NDKHelper::RemoveSelectorsInGroup("bannerSel");
    NDKHelper::AddSelector("bannerSel", message::kReturnFromBanner,
                           ndkSelector(&loadBanner::returnFromBanner), bannerLayer);
}

void loadBanner::returnFromBanner(eng::Node*, void*) {}
