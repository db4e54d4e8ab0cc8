// The three tools before the picker: the towel dragged over the wet hair, the timed cut and
// the timed straightening.
#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "game/scenes/activities/CarriedLook.h"
#include "game/scenes/activities/HairStyle.h"

namespace {

using N = HairStyle::Names;

// The straight hair fades in while her own hair fades out, one jump a row; the two long
// pauses are the straightener's turns at the top of the hair.
constexpr HairStyle::StraightenRow kStraightenRows[] = {
    {.delay = 0, .straight = 0, .hair = 255},
    {.delay = 1.8333, .straight = 21, .hair = 234},
    {.delay = 1, .straight = 42, .hair = 211},
    {.delay = 1, .straight = 63, .hair = 190},
    {.delay = 1, .straight = 84, .hair = 169},
    {.delay = 1, .straight = 105, .hair = 148},
    {.delay = 1, .straight = 127, .hair = 127},
    {.delay = 1.8333, .straight = 148, .hair = 105},
    {.delay = 1, .straight = 169, .hair = 84},
    {.delay = 1, .straight = 190, .hair = 63},
    {.delay = 1, .straight = 211, .hair = 42},
    {.delay = 1, .straight = 234, .hair = 21},
    {.delay = 1, .straight = 255, .hair = 0},
};

}  // namespace

// ---- the towel ------------------------------------------------------------------------------

void HairStyle::pickUpDryTool() {
    dryHeld = true;
    // A tool still on its way home from the last release follows the finger, not the way home.
    if (dryTool) dryTool->stopAllActions();
    // Parks the timeline on the hold frame while the towel is held; releaseDryTool sets it going
    // again with kItems.
    if (sceneTimeline) sceneTimeline->gotoFrameAndPause(kHoldFrame);
}

// Each move that rubs the hair takes one unit off the first wet layer, so that layer's opacity is
// itself the drying progress.
void HairStyle::dryMove(const TouchAt& at) {
    if (!dryTool || !rootNode) return;
    dryTool->setPosition(rootNode->convertToNodeSpace(at.world));
    // The towel follows the finger everywhere, but only a move that leaves its box over the dry
    // area counts as a rub.
    if (!dryArea || !dryTool->getBoundingBox().intersectsRect(dryArea->getBoundingBox())) return;
    ++rubCount;
    if (rubCount % kRubSoundEvery == 0) playEffect(N::kRubSound);
    eng::Sprite* progress = wetLayers[0];
    // Tested before the step down: a layer exactly at kDryOpacity still loses one unit, and the
    // next rub finishes. Without a first layer there is no progress to measure, so the first rub
    // finishes.
    if (!progress || progress->getOpacity() < kDryOpacity) {
        finishDrying();
        return;
    }
    // The two lower layers follow the first one unit below it, whatever they were before.
    const int h1 = progress->getOpacity() - 1;
    progress->setOpacity(h1);
    // With h1 at 120 the lower layers get 119; with h1 at 0 the clamp gives them 0 instead of -1.
    for (int i = 1; i < 3; ++i)
        if (wetLayers[i]) wetLayers[i]->setOpacity(std::max(h1 - 1, 0));
}

void HairStyle::finishDrying() {
    rubCount = 0;
    // The layers can still hold some opacity when the threshold is passed, so they are cleared
    // outright.
    for (eng::Sprite* layer : wetLayers)
        if (layer) layer->setOpacity(0);
    playEffect(N::kCompletionSound);
    playEffect(N::kVeryGoodSound);
    if (doneParticle) doneParticle->resetSystem();
    dryHeld = false;
    dryReady = false;
    if (!dryTool) return;
    // The flight home and the hand-over to the scissors are one action on the tool. cutReady turns
    // true only when the flight ends, and stopping the tool's actions before that would drop the
    // callback and leave the cut locked.
    dryTool->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kToolReturnSeconds, kDryToolHome), eng::CallFunc::create([this] {
             if (sceneTimeline) sceneTimeline->play(N::kScissorsReady, true);
             cutReady = true;
         })}));
}

// Letting go early only sends the towel home: the wet layers and rubCount keep their values, so
// the next drag carries on from there.
void HairStyle::releaseDryTool() {
    if (dryTool)
        dryTool->runAction(
            eng::Sequence::create({eng::MoveTo::create(kToolReturnSeconds, kDryToolHome),
                                   eng::DelayTime::create(kToolReturnSeconds)}));
    stopAllEffect();
    dryHeld = false;
    if (sceneTimeline) sceneTimeline->play(N::kItems, true);
}

// ---- the scissors ---------------------------------------------------------------------------

void HairStyle::startCut() {
    cutReady = false;
    // The completion sound waits out the cut; the popup and the particle burst follow it with no
    // further delay.
    static constexpr TimedStep kCut[] = {
        {.delay = 0, .run = &HairStyle::playScissors},
        {.delay = kCutSeconds, .run = &HairStyle::playCompletion},
        {.delay = 0, .run = &HairStyle::showPopup},
        {.delay = 0, .run = &HairStyle::burstDone},
    };
    runSteps(kCut);
}

void HairStyle::playScissors() {
    if (sceneTimeline) sceneTimeline->play(N::kScissorsWork, false);
}

void HairStyle::playCompletion() {
    playEffect(N::kCompletionSound);
}

void HairStyle::showPopup() {
    if (ratePopup) ratePopup->setVisible(true);
}

void HairStyle::burstDone() {
    if (doneParticle) doneParticle->resetSystem();
}

// ---- the straightener -----------------------------------------------------------------------

void HairStyle::startStraightening() {
    straightenReady = false;
    std::vector<eng::Action*> steps;
    steps.push_back(eng::CallFunc::create([this] {
        if (sceneTimeline) sceneTimeline->play(N::kStraightenerWork, false);
    }));
    // The delays add up to 13.6666 seconds before the tail, and both hairs stand at 127 halfway,
    // 6.8333 seconds in.
    for (const StraightenRow& row : kStraightenRows) {
        if (row.delay > 0) steps.push_back(eng::DelayTime::create(row.delay));
        // The row is captured by value because the callback runs long after this loop has ended.
        steps.push_back(eng::CallFunc::create([this, row] {
            if (straightHair) straightHair->setOpacity(row.straight);
            if (hairSprite) hairSprite->setOpacity(row.hair);
        }));
    }
    steps.push_back(eng::DelayTime::create(kStraightenTailSeconds));
    steps.push_back(eng::CallFunc::create([this] { finishStraightening(); }));
    runAction(eng::Sequence::create(steps));
}

// Her own hair is left at opacity 0 with the straight hair in its place, until onItemLanded raises
// it to 255 again and hides the straight one.
void HairStyle::finishStraightening() {
    burstDone();
    playEffect(N::kCompletionSound);
    if (sceneTimeline) sceneTimeline->play(N::kStyleReady, true);
    styleReady = true;
    if (Look* look = Look::carried()) look->straightened(carriedlook::lookGirl(girl));
}
