/*
 * Runs the dress-up activity on top of an item grid shared with the base scene. The girl's table
 * row configures the scene, setUpScene finds the nodes and fills in the grid and flight specs, and
 * a touch leaves, takes a photo, or goes to the popup and then the grid. A flying item reports
 * back through the hooks: flightEnd adjusts where it lands, onFlightStarted shows the camera
 * picture, onItemLanded plays the sounds and marks the category. The categoryDone flags and
 * ratePending decide when the rating popup appears.
 */
#include "game/scenes/activities/DressUp.h"

#include <iterator>

#include "engine/action/Action.h"
#include "engine/services/Platform.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/frame/SceneFactory.h"
#include "game/frame/Links.h"
#include "game/scenes/activities/DressUpGirls.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

namespace dressup {

namespace {
using Names = DressUp::Names;
const eng::Vec2 kSoundButton{60, 720};
// Row 0 is girl 1 and row 1 is girl 2, the order rowOf counts on. Both restore lists hold the same
// five steps in a different order: girl 1 gets the squeeze back second, girl 2 last.
const GirlRow kGirlRows[] = {
    {.values = {.className = Names::kGirl1Table.scene,
                .sceneFile = Names::kGirl1File,
                .characterFile = Names::kGirl1Character,
                .soundButton = kSoundButton,
                .names = &Names::kGirl1Table},
     .categoryLines = {Names::kNecklaceLine, Names::kEarringsLine, Names::kGlassesLine, Names::kCapLine},
     .interstitialBeforePhoto = true,
     .restore = {Restore::OpenGate, Restore::Squeeze, Restore::CategoryButtons, Restore::HomeAndCamera,
                 Restore::SoundButton}},
    {.values = {.className = Names::kGirl2Table.scene,
                .sceneFile = Names::kGirl2File,
                .characterFile = Names::kGirl2Character,
                .soundButton = kSoundButton,
                .names = &Names::kGirl2Table},
     .categoryLines = {nullptr, nullptr, nullptr, Names::kCapLine},
     .interstitialBeforePhoto = false,
     .restore = {Restore::OpenGate, Restore::CategoryButtons, Restore::HomeAndCamera, Restore::SoundButton,
                 Restore::Squeeze}},
};
}  // namespace

// A value other than Girl::One gets the second row. The rows hold vectors and so are filled in at
// program start; calling this from another file's static initialiser could read them too early.
const GirlRow& rowOf(Girl girl) { return kGirlRows[girl == Girl::One ? 0 : 1]; }

}  // namespace dressup

using dressup::rowOf;
using Names = DressUp::Names;

namespace {

/// Slots of a page, in the picker panel's own coordinates, top to bottom.
const std::vector<eng::Vec2> kSlotPositions = {{71, 455.58f}, {71, 332.9f}, {71, 212.59f}, {71, 105.12f}};

}  // namespace

// The base is constructed before the member girl, so the row has to be looked up from the
// parameter.
DressUp::DressUp(Girl g) : ActivityScene(rowOf(g).values), girl(g) {}

// An index outside 0..3 counts as not done. The range is checked before the cast, which would turn
// -1 into a huge index.
bool DressUp::isCategoryDone(int category) const {
    return category >= 0 && category < kCategories && categoryDone[static_cast<size_t>(category)];
}

eng::Sprite* DressUp::makeUp(int category) const {
    if (category < 0 || category >= static_cast<int>(makeUpSprites.size())) return nullptr;
    return makeUpSprites[static_cast<size_t>(category)];
}

// ---- set-up ---------------------------------------------------------------------------------

bool DressUp::setUpScene() {
    categoryDone.fill(false);
    ratePending = true;
    gridStopsEffects = true;
    loadSceneFile();
    ratePopup = find(Names::kRatePopup);
    laterButton = find(Names::kLaterButton);
    rateButton = find(Names::kRateButton);
    closeButton = find(Names::kCloseButton);
    homeButton = find(Names::kHomeButton);
    cameraButton = find(Names::kCameraButton);
    homeImage = find(Names::kHomeImage);
    cameraImage = find(Names::kCameraImage);
    shelf = find(Names::kShelf);
    // The camera picture shows once something has been put on; its hit area works from the start.
    if (cameraImage) cameraImage->setVisible(false);
    loadCharacter();

    GridSpec grid;
    grid.categoryButtons.assign(std::begin(Names::kCategoryButtons), std::end(Names::kCategoryButtons));
    grid.folderPrefix = Names::kItemFolderPrefix;
    // Three pages of four slots give 12 items per category, 48 over the four categories. The slot
    // positions must number kSlotsPerPage, one for each place on a page.
    grid.pageCount = kPages;
    grid.slotsPerPage = kSlotsPerPage;
    grid.slotPositions = kSlotPositions;
    grid.targets.assign(std::begin(Names::kTargets), std::end(Names::kTargets));
    grid.trailFile = Names::kTrailFile;
    grid.sparkleFile = Names::kSparkleFile;
    FlightSpec flightSpec;
    flightSpec.startScale = kFlightStartScale;
    flightSpec.endScale = kFlightEndScale;
    flightSpec.sound = "";
    // Several items may be in the air at once: the gate stays open during a flight.
    flightSpec.closesGate = false;
    buildItemGrid(grid, flightSpec);
    cheerParticle = makeParticles(Names::kCheerFile);
    burstParticle = makeParticles(Names::kBurstFile);
    // Without a girl node the hair and make-up pointers stay null, and onEnter passes them on like
    // that.
    if (girlNode) {
        const char* file = values().characterFile;
        hairSprite = scenefile::require<eng::Sprite>(girlNode, file, carriedlook::Names::kHairInGirl);
        // The index is the make-up category, so makeUp(c) returns the sprite named by entry c of
        // the make-up scene's own target list.
        for (size_t c = 0; c < makeUpSprites.size(); ++c)
            makeUpSprites[c] = scenefile::require<eng::Sprite>(girlNode, file, MakeUp::Names::kTargets[c]);
    }
    return true;
}

// ---- entering -------------------------------------------------------------------------------

void DressUp::onEnter() {
    carriedlook::wear(girl, hairSprite, makeUpSprites);
    SendMessageWithParams(message::kCallUnityAd10, nullptr);
    ActivityScene::onEnter();
}

void DressUp::onEnterTransitionDidFinish() {
    ActivityScene::onEnterTransitionDidFinish();
    // Both timelines are read when the entering transition ends; one that is null then is skipped
    // when the delayed call runs.
    eng::Timeline* scene = sceneTimeline.get();
    eng::Timeline* character = girlTimeline.get();
    runAction(eng::Sequence::create({eng::DelayTime::create(kIntroSeconds), eng::CallFunc::create([scene, character] {
                                         if (character) character->play(Names::kGirlAnimation, true);
                                         if (scene) scene->play(Names::kSceneAnimation, true);
                                     })}));
}

// ---- touches --------------------------------------------------------------------------------

bool DressUp::touchBegan(const TouchAt& at) {
    // Home and camera are tested first and end the touch, so neither the popup nor the grid sees
    // it.
    if (scenefile::hits(homeButton, at.world)) {
        leaveTo(&GamePlaySceneSelection::createScene);
        return false;
    }
    if (scenefile::hits(cameraButton, at.world)) {
        takePhoto();
        return false;
    }
    // The popup does not consume the touch: one on its buttons still goes on to the grid below.
    popupTouched(at);
    const GridTouch grid = gridTouchBegan(at);
    if (grid == GridTouch::Category || grid == GridTouch::Page) return false;
    return true;
}

void DressUp::popupTouched(const TouchAt& at) {
    // A hidden popup's buttons must not answer: "rate" would open a store page nobody asked for.
    if (!ratePopup || !ratePopup->isVisible()) return;
    eng::Node* popup = ratePopup;
    // Closing and "later" do the same thing. Neither sets ratePending again, so the popup stays
    // away for the rest of the visit.
    if (scenefile::hits(closeButton, at.world) || scenefile::hits(laterButton, at.world))
        runAction(eng::CallFunc::create([popup] { popup->setVisible(false); }));
    if (scenefile::hits(rateButton, at.world)) {
        ratePopup->setVisible(false);
        links::rateThisGame();
    }
}

// ---- the flight -----------------------------------------------------------------------------

eng::Vec2 DressUp::flightEnd(int category, eng::Vec2 targetInLayer) const {
    // The target arrives by value, so the sprite itself is not moved. A target at x = 300 becomes
    // 325 for glasses and stays 300 for the other categories.
    if (category == Glasses) targetInLayer.x += kGlassesShiftX;
    return targetInLayer;
}

void DressUp::onFlightStarted(int) {
    if (cameraImage) cameraImage->setVisible(true);
}

void DressUp::onItemLanded(int category, int) {
    // The category indexes both the girl's lines and categoryDone below, so a bad one must be
    // turned away first.
    if (category < 0 || category >= kCategories) return;
    // The remainder picks one of the four lines: a random 10 gives index 2. This relies on
    // randomInt not being negative.
    const int line = eng::Platform::get().randomInt() % static_cast<int>(std::size(Names::kLandingLines));
    playEffect(Names::kLandingLines[line]);
    // This plays in addition to the random line, not in place of it.
    if (const char* own = rowOf(girl).categoryLines[static_cast<size_t>(category)]) playEffect(own);
    // Marked before the popup check, so the cap that completes the set counts itself.
    categoryDone[static_cast<size_t>(category)] = true;
    // Earrings and caps get the cheer, necklaces and glasses the burst.
    eng::ParticleSystem* burst = category == Earrings || category == Cap ? cheerParticle : burstParticle;
    if (burst) burst->resetSystem();
    // The popup waits for a cap even when the set is already complete. With the order cap,
    // necklace, earrings, glasses, all four are done at the last landing, yet the popup shows only
    // when another cap lands.
    if (category != Cap || !ratePending) return;
    for (bool done : categoryDone)
        if (!done) return;
    ratePending = false;
    if (ratePopup) ratePopup->setVisible(true);
}

// ---- creation -------------------------------------------------------------------------------

GamePlaySceneDressUp* GamePlaySceneDressUp::create() { return eng::createObject<GamePlaySceneDressUp>(); }
eng::Scene* GamePlaySceneDressUp::createScene() {
    return makeSceneWithLayer<GamePlaySceneDressUp>(rowOf(Girl::One).values.className);
}

GamePlaySceneDressUpG2* GamePlaySceneDressUpG2::create() { return eng::createObject<GamePlaySceneDressUpG2>(); }
eng::Scene* GamePlaySceneDressUpG2::createScene() {
    return makeSceneWithLayer<GamePlaySceneDressUpG2>(rowOf(Girl::Two).values.className);
}
