#pragma once
// The last base of every scene layer: the ad-loading overlay and the interstitial request.
//
// Hair spa, hair style and make-up put the overlay up when they are entered: for 3 s a
// loading picture with a filling bar covers the scene (z-order 30) and the touch gate is
// closed; then the overlay goes and the host is asked for an interstitial.
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/frame/Animations.h"
#include "game/frame/Music.h"
#include "game/scenefile/SceneNames.h"

namespace eng {
class Menu;
}

class loadAd : public Animations, public Music {
public:
    /// The overlay's images (see game/scenefile/SceneNames.h).
    struct Names {
        static constexpr const char* kBackground = "adLoading/bg.png";
        static constexpr const char* kTitle = "adLoading/title.png";
        static constexpr const char* kStrip = "adLoading/strip.png";
        static constexpr const char* kBar = "adLoading/bar.png";
        static constexpr const char* kImages[] = {kBackground, kTitle, kStrip, kBar};
        static constexpr scenefile::SceneNames kTable{"loadAd", kImages, {}, {}, {}};
    };

    bool init() override;

    /// Remember the layer (and a menu to re-enable after an ad, may be null), then showAd().
    void loadInterAd(eng::Layer* layer, eng::Menu* menu);
    /// The overlay, and the interstitial request 3 s later.
    void showAd();
    /// The callback registered for "onCloseReturn" in the group "AdSelectors".
    void onCloseReturn(eng::Node* node, void* data);
    /// True from showAd() until the overlay goes (kOverlaySeconds later).
    bool isOverlayShowing() const { return overlayShowing; }

    /// How long the overlay shows, in seconds.
    static constexpr double kOverlaySeconds = 3.0;
    static constexpr int kOverlayZ = 30;

protected:
    eng::Layer* targetLayer = nullptr;  // not owned
    eng::Menu* targetMenu = nullptr;    // not owned, may be null
    eng::Sprite* background = nullptr;  // the overlay's nodes, owned by the node tree
    eng::Sprite* title = nullptr;
    eng::Sprite* strip = nullptr;
    eng::ProgressTimer* progressBar = nullptr;
    eng::Vec2 barPosition;
    eng::Vec2 titlePosition;
    bool overlayShowing = false;
};
