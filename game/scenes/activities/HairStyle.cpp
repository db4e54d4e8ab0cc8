#include "game/scenes/activities/HairStyle.h"

#include <string>

#include "engine/action/Action.h"
#include "game/frame/Links.h"
#include "game/frame/SceneFactory.h"
#include "game/frame/SettingsKeys.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

namespace {

using N = HairStyle::Names;

/// What differs between the girls' hair style scenes.
struct GirlRow {
    ActivityScene::Values values;
    N::Popup popup;
};
const GirlRow kGirlRows[] = {
    {.values = {.className = N::kGirl1Table.scene,
                .sceneFile = N::kGirl1File,
                .characterFile = N::kGirl1Character,
                .soundButton = {79.8f, 765.24f},
                .interstitial = true,
                .squeeze = false,
                .exitDialogZ = 100,
                .names = &N::kGirl1Table},
     .popup = N::kGirl1Popup},
    {.values = {.className = N::kGirl2Table.scene,
                .sceneFile = N::kGirl2File,
                .characterFile = N::kGirl2Character,
                .soundButton = {79.8f, 765.24f},
                .interstitial = true,
                .squeeze = false,
                .exitDialogZ = 100,
                .names = &N::kGirl2Table},
     .popup = N::kGirl2Popup},
};
const GirlRow& rowOf(Girl girl) { return kGirlRows[girl == Girl::One ? 0 : 1]; }

}  // namespace

HairStyle::HairStyle(Girl g) : ActivityScene(rowOf(g).values), girl(g) {}

// ---- set-up ---------------------------------------------------------------------------------

bool HairStyle::setUpScene() {
    clickParticle = makeParticles(N::kClick);
    doneParticle = makeParticles(N::kDone, kDoneAt);
    loadSceneFile();
    loadCharacter();

    const N::Popup& popup = rowOf(girl).popup;
    ratePopup = find(popup.popup);
    laterButton = find(popup.later);
    rateButton = find(popup.rate);
    closeButton = find(popup.cross);

    dryArea = find(N::kDryArea);
    dryTool = find(N::kDryTool);
    scissorsButton = find(N::kScissors);
    straightenerButton = find(N::kStraightener);
    styleButton = find(N::kStyleButton);

    for (int i = 0; i < 3; ++i) wetLayers[i] = find<eng::Sprite>(N::kWetLayers[i]);
    straightHair = find<eng::Sprite>(N::kStraightHair);
    hairSprite = find<eng::Sprite>(N::kHair);

    homeButton = find(N::kHome);
    nextButton = find(N::kNext);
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
    playEffect(N::kStartSound);
    static constexpr TimedStep kIntro[] = {
        {.delay = kIntroSeconds, .run = &HairStyle::startGirl},
        {.delay = 0, .run = &HairStyle::startDrying},
    };
    runSteps(kIntro);
}

void HairStyle::startGirl() {
    if (girlTimeline) girlTimeline->play(N::kGirlIdle, true);
}

void HairStyle::startDrying() {
    if (sceneTimeline) sceneTimeline->play(N::kItems, true);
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
        {.delay = 0, .run = &HairStyle::hidePopup},
        {.delay = 0, .run = &HairStyle::armStraightener},
    };
    runSteps(kClose);
}

void HairStyle::hidePopup() {
    if (ratePopup) ratePopup->setVisible(false);
}

void HairStyle::armStraightener() {
    if (sceneTimeline) sceneTimeline->play(N::kStraightenerReady, true);
    straightenReady = true;
}

void HairStyle::openStorePage() {
    // Girl 1's popup rates the game on its own store, girl 2's on the other platform's.
    if (girl == Girl::One) links::rateThisGame();
    else links::openLink(settings::get(settings::otherStorePage));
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
