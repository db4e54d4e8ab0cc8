#pragma once
// The main menu. For now an empty scene where the menu will stand.
#include "game/frame/loadAd.h"

class MainMenu : public loadAd {
public:
    static MainMenu* create();
    static eng::Scene* createScene();
    bool init() override;
};
