#pragma once
// The first scene of every run: writes the launch defaults and, 0.4 s after it shows,
// fades to the splash. It shows nothing and takes no input.
#include "game/frame/loadAd.h"

class Policy : public loadAd {
public:
    static Policy* create();
    static eng::Scene* createScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    static constexpr double kHandOverSeconds = 0.4;

private:
    bool handedOver = false;  // set false at initialisation and not used further
};
