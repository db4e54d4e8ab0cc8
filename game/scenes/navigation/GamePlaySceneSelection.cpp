#include "game/scenes/navigation/GamePlaySceneSelection.h"

#include "game/frame/SceneFactory.h"
#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"
#include "game/scenes/navigation/MainMenu.h"

namespace {
const ActivityScene::Values kSelectionValues{"GamePlaySceneSelection", "Selection.csb", nullptr, {56.1f, 43.77f}};
constexpr const char* kSelectionSound = "sounds/selection.mp3";
}  // namespace

GamePlaySceneSelection::GamePlaySceneSelection() : ActivityScene(kSelectionValues) {}

GamePlaySceneSelection* GamePlaySceneSelection::create() { return eng::createObject<GamePlaySceneSelection>(); }

eng::Scene* GamePlaySceneSelection::createScene() {
    return makeSceneWithLayer<GamePlaySceneSelection>(kSelectionValues.className);
}

bool GamePlaySceneSelection::setUpScene() {
    girl1Chosen = false;
    girl2Chosen = false;
    clickParticle = makeParticles("particles/click_1.plist");
    loadSceneFile();
    girl1 = find("girl1");
    girl2 = find("girl2");
    select1 = find("select_1");
    select2 = find("select_2");
    homeButton = find("left");
    nextButton = find("right");
    return true;
}

void GamePlaySceneSelection::onEnterBeforeRoot() { playEffect("sounds/choose-girl.mp3"); }

void GamePlaySceneSelection::choose(bool first) {
    girl1Chosen = first;
    girl2Chosen = !first;
    if (select1) select1->setVisible(first);
    if (select2) select2->setVisible(!first);
    playEffect(kSelectionSound);
    sceneTimeline->gotoFrameAndPause(kChosenFrame);
}

bool GamePlaySceneSelection::touchBegan(const TouchAt& at) {
    if (clickParticle) {
        clickParticle->setPosition(at.layer);
        clickParticle->resetSystem();
    }
    if (scenefile::hits(homeButton, at.world)) {
        leaveTo(&MainMenu::createScene);
        return false;
    }
    // One tap may pass several of these: a girl whose highlight covers her also starts "next".
    if (scenefile::hits(girl1, at.world)) choose(true);
    if (girl1Chosen && scenefile::hits(select1, at.world)) {
        sceneTimeline->play("next", true);
        playEffect(kSelectionSound);
    }
    if (girl1Chosen && scenefile::hits(nextButton, at.world)) {
        girl1Chosen = false;
        switchTo(&GamePlaySceneLevelSelection::createScene);
        return true;
    }
    if (scenefile::hits(girl2, at.world)) choose(false);
    if (girl2Chosen && scenefile::hits(select2, at.world)) {
        sceneTimeline->play("next", true);
        playEffect(kSelectionSound);
    }
    if (girl2Chosen && scenefile::hits(nextButton, at.world)) {
        switchTo(&GamePlaySceneLevelSelectionG2::createScene);
        return true;
    }
    return true;
}
