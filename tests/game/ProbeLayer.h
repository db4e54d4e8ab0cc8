#pragma once
// A bare scene layer of the game's base chain, for testing the frame's services on their own.
#include <functional>

#include "engine/scene/Scene.h"
#include "game/frame/SceneFactory.h"
#include "game/frame/loadAd.h"

namespace salon_test {

class ProbeLayer : public loadAd {
public:
    static ProbeLayer* create() { return eng::createObject<ProbeLayer>(); }
    static eng::Scene* createScene() { return makeSceneWithLayer<ProbeLayer>("ProbeLayer"); }
    /// Runs when the layer enters, like a scene's own on-enter.
    std::function<void(ProbeLayer*)> onEnterHook;
    void onEnter() override {
        loadAd::onEnter();
        if (onEnterHook) onEnterHook(this);
    }
    using loadAd::background;
    using loadAd::progressBar;
    using loadAd::strip;
    using loadAd::title;
};

}  // namespace salon_test
