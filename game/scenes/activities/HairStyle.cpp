#include "game/scenes/activities/HairStyle.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/services/Platform.h"
#include "game/frame/SceneFactory.h"
#include "game/frame/SettingsKeys.h"
#include "game/promotion/PromotionTexts.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

namespace {

using N = HairStyleNames;

/// What differs between the girls' hair style scenes.
struct GirlRow {
    ActivityScene::Values values;
    const char* popup;
};
const GirlRow kGirlRows[] = {
    {{"GamePlaySceneHairStyle",
      "HairStyle.csb",
      "Char_g1HairStyle.csb",
      {79.8f, 765.24f},
      /*interstitial*/ true,
      /*squeeze*/ false,
      /*exitDialogZ*/ 100},
     N::popupGirl1},
    {{"GamePlaySceneHairStyleG2",
      "HairStyleG2.csb",
      "Char_g2HairStyle.csb",
      {79.8f, 765.24f},
      true,
      false,
      100},
     N::popupGirl2},
};
const GirlRow& rowOf(Girl girl) {
    return kGirlRows[girl == Girl::One ? 0 : 1];
}

}  // namespace

HairStyle::HairStyle(Girl g) : ActivityScene(rowOf(g).values), girl(g) {}

// ---- set-up ---------------------------------------------------------------------------------

bool HairStyle::setUpScene() {
    clickParticle = makeParticles(N::click);
    doneParticle = makeParticles(N::done, kDoneAt);
    loadSceneFile();
    loadCharacter();

    const std::string popup = rowOf(girl).popup;
    const std::string buttons = popup + N::popupButtonFolder;
    ratePopup = find(popup);
    laterButton = find(buttons + N::later);
    rateButton = find(buttons + N::rate);
    closeButton = find(buttons + N::cross);

    dryArea = find(N::dryArea);
    dryTool = find(N::dryTool);
    scissorsButton = find(N::scissors);
    straightenerButton = find(N::straightener);
    styleButton = find(N::styleButton);

    const std::string hairFolder = N::hairFolder;
    for (int i = 0; i < 3; ++i) wetLayers[i] = find<eng::Sprite>(hairFolder + N::wetLayers[i]);
    straightHair = find<eng::Sprite>(hairFolder + N::straightHair);
    hairSprite = find<eng::Sprite>(hairFolder + N::hair);

    homeButton = find(N::home);
    nextButton = find(N::next);
    buildPicker();
    return true;
}

// ---- entering -------------------------------------------------------------------------------

void HairStyle::onRootAdded() {
    // The second run of the same timeline: every scene animation plays at twice its file's
    // rate, which is the rate the scene files are made for.
    if (rootNode && sceneTimeline) rootNode->runAction(sceneTimeline.get());
}

void HairStyle::onEnterTransitionDidFinish() {
    ActivityScene::onEnterTransitionDidFinish();
    playEffect(N::startSound);
    static constexpr TimedStep kIntro[] = {
        {kIntroSeconds, &HairStyle::startGirl},
        {0, &HairStyle::startDrying},
    };
    runSteps(kIntro);
}

void HairStyle::runSteps(std::span<const TimedStep> steps) {
    std::vector<eng::Action*> actions;
    for (const TimedStep& step : steps) {
        if (step.delay > 0) actions.push_back(eng::DelayTime::create(step.delay));
        void (HairStyle::*run)() = step.run;
        actions.push_back(eng::CallFunc::create([this, run] { (this->*run)(); }));
    }
    runAction(eng::Sequence::create(actions));
}

void HairStyle::startGirl() {
    if (girlTimeline) girlTimeline->play(N::girlIdle, true);
}

void HairStyle::startDrying() {
    if (sceneTimeline) sceneTimeline->play(N::items, true);
    dryReady = true;
}

// ---- touches --------------------------------------------------------------------------------

bool HairStyle::touchBegan(const TouchAt& at) {
    burstAt(clickParticle, at.layer);
    burstAt(trailParticle, at.layer);
    if (scenefile::hits(homeButton, at.world)) {
        leaveTo(&GamePlaySceneSelection::createScene);
        return false;
    }
    if (scenefile::hits(nextButton, at.world)) {
        const Girl who = girl;
        leaveTo([who] { return createActivityScene(Activity::MakeUp, who); });
        return false;
    }
    // Each tool is tested on its own: one touch goes through every test below.
    if (dryReady && scenefile::hits(dryTool, at.world)) pickUpDryTool();
    if (cutReady && scenefile::hits(scissorsButton, at.world)) startCut();
    // The popup's buttons answer only while it shows: where they lie, the player sees the
    // tools and the hair, and a tap there must neither skip a step nor open a store page.
    if (popupShowing()) {
        if (scenefile::hits(closeButton, at.world)) closePopup();
        if (scenefile::hits(laterButton, at.world)) closePopup();
        if (scenefile::hits(rateButton, at.world)) {
            openStorePage();
            closePopup();
        }
    }
    if (straightenReady && scenefile::hits(straightenerButton, at.world)) startStraightening();
    if (styleReady && scenefile::hits(styleButton, at.world)) {
        openPicker();
        return false;
    }
    if (pickerTouchBegan(at)) return false;
    // Claimed: the towel's drag needs the moves and the end of this touch.
    return true;
}

void HairStyle::touchMoved(const TouchAt& at) {
    if (dryHeld) dryMove(at);
    if (trailParticle) trailParticle->setPosition(at.layer);
}

void HairStyle::touchEnded(const TouchAt&) {
    if (dryHeld) releaseDryTool();
    if (trailParticle) trailParticle->stopSystem();
    if (clickParticle) clickParticle->stopSystem();
}

// ---- the rate popup -------------------------------------------------------------------------

bool HairStyle::popupShowing() const {
    return ratePopup && ratePopup->isVisible();
}

void HairStyle::closePopup() {
    static constexpr TimedStep kClose[] = {
        {0, &HairStyle::hidePopup},
        {0, &HairStyle::armStraightener},
    };
    runSteps(kClose);
}

void HairStyle::hidePopup() {
    if (ratePopup) ratePopup->setVisible(false);
}

void HairStyle::armStraightener() {
    if (sceneTimeline) sceneTimeline->play(N::straightenerReady, true);
    straightenReady = true;
}

void HairStyle::openStorePage() {
    // Girl 1's popup rates the game on its own store, girl 2's on the other platform's.
    const std::string url = girl == Girl::One
                                ? promotion::storePageUrl(settings::get(settings::ownStoreId))
                                : settings::get(settings::otherStorePage);
    if (!url.empty()) eng::Platform::get().openURL(url);
}

// ---- the two names --------------------------------------------------------------------------

GamePlaySceneHairStyle* GamePlaySceneHairStyle::create() {
    return eng::createObject<GamePlaySceneHairStyle>();
}
eng::Scene* GamePlaySceneHairStyle::createScene() {
    return makeSceneWithLayer<GamePlaySceneHairStyle>(rowOf(Girl::One).values.className);
}

GamePlaySceneHairStyleG2* GamePlaySceneHairStyleG2::create() {
    return eng::createObject<GamePlaySceneHairStyleG2>();
}
eng::Scene* GamePlaySceneHairStyleG2::createScene() {
    return makeSceneWithLayer<GamePlaySceneHairStyleG2>(rowOf(Girl::Two).values.className);
}
