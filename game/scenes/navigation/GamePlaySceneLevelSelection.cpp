#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"

#include "engine/action/Action.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/navigation/MainMenu.h"

namespace {
/// What differs between the girls' activity selections.
const ActivityScene::Values kGirlRows[] = {
    {"GamePlaySceneLevelSelection", "LevelSelection.csb", nullptr, {573, 874}},
    {"GamePlaySceneLevelSelectionG2", "LevelSelectionG2.csb", nullptr, {573, 874}},
};
const ActivityScene::Values& rowOf(Girl girl) { return kGirlRows[girl == Girl::One ? 0 : 1]; }
}  // namespace

ActivitySelection::ActivitySelection(Girl g) : ActivityScene(rowOf(g)), girl(g) {}

void ActivitySelection::onListenersReady() { SendMessageWithParams(message::kCallChartBoostInterAd, nullptr); }

bool ActivitySelection::setUpScene() {
    clickParticle = makeParticles("particles/click_1.plist");
    loadSceneFile();
    for (int i = 0; i < 4; ++i) activityButtons[i] = find(kButtonNames[i]);
    homeButton = find("Sprite_6");
    return true;
}

void ActivitySelection::onEnterTransitionDidFinish() {
    ActivityScene::onEnterTransitionDidFinish();
    playEffect("sounds/choose-level.mp3");
    eng::Timeline* timeline = sceneTimeline.get();
    runAction(eng::Sequence::create({eng::CallFunc::create([timeline] { timeline->play("ani2", false); }),
                                     eng::DelayTime::create(kIntroSeconds),
                                     eng::CallFunc::create([timeline] { timeline->play("ani1", true); })}));
}

bool ActivitySelection::touchBegan(const TouchAt& at) {
    if (clickParticle) {
        clickParticle->setPosition(at.layer);
        clickParticle->resetSystem();
    }
    if (scenefile::hits(homeButton, at.world)) {
        leaveTo(&MainMenu::createScene);
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!scenefile::hits(activityButtons[i], at.world)) continue;
        const Activity activity = kAllActivities[i];
        const Girl who = girl;
        switchTo([activity, who] { return createActivityScene(activity, who); });
        return true;
    }
    return true;
}

GamePlaySceneLevelSelection* GamePlaySceneLevelSelection::create() {
    return eng::createObject<GamePlaySceneLevelSelection>();
}
eng::Scene* GamePlaySceneLevelSelection::createScene() {
    return makeSceneWithLayer<GamePlaySceneLevelSelection>(rowOf(Girl::One).className);
}

GamePlaySceneLevelSelectionG2* GamePlaySceneLevelSelectionG2::create() {
    return eng::createObject<GamePlaySceneLevelSelectionG2>();
}
eng::Scene* GamePlaySceneLevelSelectionG2::createScene() {
    return makeSceneWithLayer<GamePlaySceneLevelSelectionG2>(rowOf(Girl::Two).className);
}
