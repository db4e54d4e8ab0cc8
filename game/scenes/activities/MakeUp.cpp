/*
 * Runs the make-up scene for either girl, with a row of values picked by the girl supplying the
 * files and names that differ. Set-up loads the scene and the character first, then builds the
 * item grid and looks up her hair, because the later steps use what the earlier ones loaded.
 * Entering puts the carried look on her, and the end of the transition starts a timed
 * introduction. Touches go to the home and next buttons before the grid; an item that lands comes
 * back through onItemLanded, which marks its category and records the choice in the carried look
 * for later scenes.
 */
#include "game/scenes/activities/MakeUp.h"

#include <algorithm>
#include <vector>

#include "engine/action/Action.h"
#include "engine/anim/SceneReader.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

namespace {
using Names = MakeUp::Names;
/// What differs between the girls' make-up scenes.
const ActivityScene::Values kGirlRows[] = {
    {.className = Names::kGirl1Table.scene,
     .sceneFile = Names::kGirl1File,
     .characterFile = Names::kGirl1Character,
     .soundButton = {86.92f, 764.53f},
     .interstitial = true,
     .names = &Names::kGirl1Table},
    {.className = Names::kGirl2Table.scene,
     .sceneFile = Names::kGirl2File,
     .characterFile = Names::kGirl2Character,
     .soundButton = {86.92f, 764.53f},
     .interstitial = true,
     .names = &Names::kGirl2Table},
};
// The order of kGirlRows matters: row 0 is Girl::One, and any other value gets row 1. The
// reference stays valid because the rows have static storage.
const ActivityScene::Values& rowOf(Girl girl) {
    return kGirlRows[girl == Girl::One ? 0 : 1];
}

/// Where the three thumbnails of a page sit in the panel, top to bottom.
const std::vector<eng::Vec2> kSlotPositions = {{75, 460}, {75, 285.49f}, {75, 107.46f}};

/// The introduction, from the end of the entering fade: each row waits, then plays.
struct IntroStep {
    // Counted from the row before, not from the start of the introduction.
    double waitSeconds;
    bool onGirl;  ///< the girl's timeline, else the scene's
    const char* animation;
    bool loop;
};
// The idle starts at 0 seconds, the items come in at 1.0 and the buttons play at 1.0 + 0.5 = 1.5.
constexpr IntroStep kIntro[] = {
    {.waitSeconds = 0.0, .onGirl = true, .animation = Names::kGirlIdle, .loop = true},
    {.waitSeconds = 1.0, .onGirl = false, .animation = Names::kItemsIn, .loop = false},
    {.waitSeconds = 0.5, .onGirl = false, .animation = Names::kButtonsReady, .loop = false},
};
}  // namespace

// The base is built before the member girl is set, so the row has to be chosen from the parameter.
MakeUp::MakeUp(Girl g) : ActivityScene(rowOf(g)), girl(g) {}

// An index outside the categories answers false instead of reading past the array.
bool MakeUp::isCategoryDone(int category) const {
    return category >= 0 && category < Names::kCategoryCount && categoryDone[category];
}

// Bounded by the list's own size, so while the list is empty every index gives null.
eng::Sprite* MakeUp::target(int category) const {
    if (category < 0 || category >= static_cast<int>(targetSprites.size())) return nullptr;
    return targetSprites[category];
}

// ---- set-up ---------------------------------------------------------------------------------

bool MakeUp::setUpScene() {
    categoryDone.fill(false);
    loadSceneFile();
    secondTimeline = eng::SceneReader::createTimeline(values().sceneFile);
    loadCharacter();
    homeButton = find(Names::kHome);
    nextButton = find(Names::kNext);

    // Buttons, targets and voice lines share one index order, so a category's number means the
    // same in each list. Four pages of three slots give items 0 to 11, and the image name table is
    // sized from the same two constants.
    GridSpec grid;
    grid.categoryButtons.assign(std::begin(Names::kCategoryButtons),
                                std::end(Names::kCategoryButtons));
    grid.folderPrefix = Names::kItemFolderPrefix;
    grid.pageCount = kPageCount;
    grid.slotsPerPage = kSlotsPerPage;
    grid.slotPositions = kSlotPositions;
    grid.targets.assign(std::begin(Names::kTargets), std::end(Names::kTargets));
    grid.trailFile = Names::kTrailParticles;
    grid.sparkleFile = Names::kSparkleParticles;
    FlightSpec flightSpec;
    flightSpec.sound = Names::kFlightSound;
    buildItemGrid(grid, flightSpec);
    gridStopsEffects = true;
    // Looked up under the girl's node, so without that node hairSprite stays null.
    if (girlNode)
        hairSprite = scenefile::require<eng::Sprite>(girlNode, values().characterFile,
                                                     carriedlook::Names::kHairInGirl);
    return true;
}

// ---- entering -------------------------------------------------------------------------------

void MakeUp::onEnter() {
    // Dresses her before the base class enters, so the carried look is already on when the base's
    // own entering work begins.
    carriedlook::wear(girl, hairSprite, targetSprites);
    ActivityScene::onEnter();
}

void MakeUp::onRootAdded() {
    if (secondTimeline) rootNode->runAction(secondTimeline.get());
    // Her timeline now runs twice on her node: her file is authored at half speed for that.
    if (girlNode && girlTimeline) girlNode->runAction(girlTimeline.get());
}

void MakeUp::onEnterTransitionDidFinish() {
    ActivityScene::onEnterTransitionDidFinish();
    std::vector<eng::Action*> steps;
    for (const IntroStep& step : kIntro) {
        if (step.waitSeconds > 0) steps.push_back(eng::DelayTime::create(step.waitSeconds));
        // The callback keeps this raw pointer, which the scene's own reference keeps alive; the
        // sequence runs on the scene too.
        eng::Timeline* timeline = step.onGirl ? girlTimeline.get() : sceneTimeline.get();
        // The row's wait is already queued here, so a missing timeline drops only its animation
        // and later rows keep their times.
        if (!timeline) continue;
        steps.push_back(
            eng::CallFunc::create([timeline, step] { timeline->play(step.animation, step.loop); }));
    }
    runAction(eng::Sequence::create(steps));
}

// ---- touches --------------------------------------------------------------------------------

bool MakeUp::touchBegan(const TouchAt& at) {
    if (scenefile::hits(homeButton, at.world)) {
        leaveTo(&GamePlaySceneSelection::createScene);
        return false;
    }
    if (scenefile::hits(nextButton, at.world)) {
        // Copied to a local so that the factory passed to leaveTo holds the girl's value and no
        // pointer to this scene.
        const Girl who = girl;
        leaveTo([who] { return createActivityScene(Activity::DressUp, who); });
        return false;
    }
    // A category or page tap returns false like the two buttons above, while an item tap or a miss
    // falls through to true.
    switch (gridTouchBegan(at)) {
        case GridTouch::Category:
        case GridTouch::Page:
            return false;
        case GridTouch::Item:
        case GridTouch::None:
            break;
    }
    return true;
}

// ---- landing --------------------------------------------------------------------------------

void MakeUp::onItemLanded(int category, int itemIndex) {
    // Guards both the voice line and the categoryDone index below.
    if (category < 0 || category >= Names::kCategoryCount) return;
    playEffect(Names::kVoiceLines[category]);
    // Set before the check below so that this landing counts: with lips, blush and eye shadow
    // done, the first lens already finds all four true.
    categoryDone[category] = true;
    if (Look* look = Look::carried()) look->madeUp(carriedlook::lookGirl(girl), category, itemIndex);
    // Only a lens landing starts the highlight: a lens put on first waits for the next one.
    const bool allDone =
        std::all_of(categoryDone.begin(), categoryDone.end(), [](bool done) { return done; });
    if (category == Names::kLenses && allDone && sceneTimeline)
        sceneTimeline->play(Names::kNextHint, true);
}

// ---- the two girls --------------------------------------------------------------------------

GamePlaySceneMakeUp* GamePlaySceneMakeUp::create() {
    return eng::createObject<GamePlaySceneMakeUp>();
}
eng::Scene* GamePlaySceneMakeUp::createScene() {
    // The name comes from the same row the constructor passes to the base, so the scene and its
    // layer agree on it.
    return makeSceneWithLayer<GamePlaySceneMakeUp>(rowOf(Girl::One).className);
}

GamePlaySceneMakeUpG2* GamePlaySceneMakeUpG2::create() {
    return eng::createObject<GamePlaySceneMakeUpG2>();
}
eng::Scene* GamePlaySceneMakeUpG2::createScene() {
    return makeSceneWithLayer<GamePlaySceneMakeUpG2>(rowOf(Girl::Two).className);
}
