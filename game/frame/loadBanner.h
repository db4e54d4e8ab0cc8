#pragma once
// The root of every scene layer: makes room at the top of the screen for the host's banner.
//
// Once the host has reported its banner ("scaleY" and "adData" in the settings), a scene
// that calls setSceneScale is squeezed vertically under it; before that, the same call asks
// the host for a banner, but only after the main menu has allowed banners.
#include "engine/scene/Scene.h"

class loadBanner : public eng::Layer {
public:
    bool init() override;

    /// Squeeze `layer` under the reported banner, or ask for a banner when allowed.
    void setSceneScale(eng::Layer* layer);
    /// Send the banner request and register the banner callback (from setSceneScale only).
    void setScale();
    using eng::Node::setScale;  // the node's scale setters stay reachable
    /// The callback registered for "returnFromBanner"; the bridge itself applies the message.
    void returnFromBanner(eng::Node* node, void* data);

    /// The scale setSceneScale applies: 1 − banner / device, with the banner clamped into
    /// 0..device so that a bad report can neither enlarge nor flip the scene.
    static float squeezeFor(float bannerHeight, int deviceHeight);

protected:
    eng::Layer* bannerLayer = nullptr;  // the layer a banner was last requested for; not owned
};
