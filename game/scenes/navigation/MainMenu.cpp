#include "game/scenes/navigation/MainMenu.h"

#include "game/frame/SceneFactory.h"

MainMenu* MainMenu::create() { return eng::createObject<MainMenu>(); }
eng::Scene* MainMenu::createScene() { return makeSceneWithLayer<MainMenu>("MainMenu"); }

bool MainMenu::init() { return loadAd::init(); }
