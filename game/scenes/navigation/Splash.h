#pragma once
// The second scene: clears the promotion state, shows the loading picture for 3 s (counted
// from the start of its fade-in), then fades to the main menu. It takes no input.
#include "game/frame/loadAd.h"

class Splash : public loadAd {
public:
    static Splash* create();
    static eng::Scene* createScene();
    bool init() override;
    /// Once the loading picture is fully shown, the main menu's images load behind it.
    void onEnterTransitionDidFinish() override;

    static constexpr double kShowSeconds = 3.0;

private:
    void showLoading();

    eng::Sprite* splashBackground = nullptr;  // owned by the node tree
    eng::Sprite* splashTitle = nullptr;
    eng::Vec2 splashTitlePosition;
    eng::Vec2 lowerPoint;  // computed like the overlay's bar position; nothing uses it
};
