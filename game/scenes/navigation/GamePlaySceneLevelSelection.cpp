/*
 * Puts one girl's activity menu on screen and turns a tap on it into a scene change. A row of
 * kGirlRows gives ActivityScene the girl's file and names, setUpScene finds the nodes that
 * touchBegan later tests, and the intro plays once the enter transition is over. The final classes
 * differ only in the Girl they pass.
 */
#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"

#include "engine/action/Action.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/navigation/MainMenu.h"

namespace {
/// What differs between the girls' activity selections.
using Names = ActivitySelection::Names;
const ActivityScene::Values kGirlRows[] = {
    {.className = Names::kGirl1Table.scene,
     .sceneFile = Names::kGirl1File,
     .soundButton = {573, 874},
     .names = &Names::kGirl1Table},
    {.className = Names::kGirl2Table.scene,
     .sceneFile = Names::kGirl2File,
     .soundButton = {573, 874},
     .names = &Names::kGirl2Table},
};
const ActivityScene::Values& rowOf(Girl girl) { return kGirlRows[girl == Girl::One ? 0 : 1]; }
}  // namespace

// The row is picked from the parameter because the base is constructed before the member girl has
// a value.
ActivitySelection::ActivitySelection(Girl g) : ActivityScene(rowOf(g)), girl(g) {}

void ActivitySelection::onListenersReady() { SendMessageWithParams(message::kCallChartBoostInterAd, nullptr); }

bool ActivitySelection::setUpScene() {
    clickParticle = makeParticles(Names::kClickParticles);
    loadSceneFile();
    // The index is the link to the activity: touchBegan opens kAllActivities[i] for button i, so
    // both orders must change together.
    for (int i = 0; i < 4; ++i) activityButtons[i] = find(Names::kButtons[i]);
    homeButton = find(Names::kHome);
    return true;
}

void ActivitySelection::onEnterTransitionDidFinish() {
    ActivityScene::onEnterTransitionDidFinish();
    playEffect(Names::kVoice);
    eng::Timeline* timeline = sceneTimeline.get();
    // The intro starts at once, and 0.6666 s later the endless loop replaces it.
    runAction(eng::Sequence::create({eng::CallFunc::create([timeline] { timeline->play(Names::kIntroAnimation, false); }),
                                     eng::DelayTime::create(kIntroSeconds),
                                     eng::CallFunc::create([timeline] { timeline->play(Names::kLoopAnimation, true); })}));
}

bool ActivitySelection::touchBegan(const TouchAt& at) {
    burstAt(clickParticle, at.layer);
    if (scenefile::hits(homeButton, at.world)) {
        leaveTo(&MainMenu::createScene);
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        // The first button hit wins, so overlapping buttons open the lower index.
        if (!scenefile::hits(activityButtons[i], at.world)) continue;
        const Activity activity = kAllActivities[i];
        // The lambda holds copies instead of this, so it does not need the layer to be alive when
        // it runs.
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
