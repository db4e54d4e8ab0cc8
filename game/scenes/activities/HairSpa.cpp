/*
 * Leads the player through a hair treatment as a chain of gated steps, driven by tables of timed
 * beats. Only the shampoo is open at first. Touching an open tool closes its gate and runs its
 * beats, and a SetReady beat opens whichever step it names. Rubbing is the one step played by
 * dragging: touchBegan picks up the hand, touchMoved thickens the foam, and completeFoam opens the
 * shower once the foam is full. The ready flags, rubbing and rubCount are the shared state, and
 * setUpScene resets them.
 */
#include "game/scenes/activities/HairSpa.h"

#include <iterator>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

using namespace hairspa;

namespace {
constexpr eng::Vec2 kSoundButton{65.63f, 770.74f};
/// What differs between the girls' hair spas (girl-2 sounds are in the beats).
const ActivityScene::Values kGirlRows[] = {
    {.className = kClassNames[0],
     .sceneFile = kSceneFiles[0],
     .characterFile = kCharacterFiles[0],
     .soundButton = kSoundButton,
     .interstitial = true,
     .names = &kGirl1Table},
    {.className = kClassNames[1],
     .sceneFile = kSceneFiles[1],
     .characterFile = kCharacterFiles[1],
     .soundButton = kSoundButton,
     .interstitial = true,
     .names = &kGirl2Table},
};
// A value other than Girl::One gets the second row.
const ActivityScene::Values& rowOf(Girl girl) {
    return kGirlRows[girl == Girl::One ? 0 : 1];
}

/// The tools in the order a touch tests them (the hand comes between the first two).
constexpr const ToolStep* kTools[] = {&kShampooTool, &kShowerTool, &kDryerTool, &kOilTool,
                                      &kShinerTool};
// Where the hand glides back to after a drag and after the foam is complete, in its parent's
// coordinates.
constexpr eng::Vec2 kHandRest{kHandRestX, kHandRestY};
constexpr eng::Vec2 kIntroAt{320, 480};
constexpr eng::Vec2 kFoamDoneAt{320, 830};
constexpr eng::Vec2 kRubBubblesAt{305, 720};
}  // namespace

HairSpa::HairSpa(Girl g) : ActivityScene(rowOf(g)), girl(g) {}

// ---- set-up -----------------------------------------------------------------------------------

bool HairSpa::setUpScene() {
    shampooReady = true;
    handReady = rubbing = showerReady = dryerReady = oilReady = shinerReady = false;
    rubCount = 0;
    clickParticle = makeParticles(kClickParticles);
    introParticle = makeParticles(kIntroParticles, kIntroAt);
    foamDoneParticle = makeParticles(kFoamDoneParticles, kFoamDoneAt);
    rubParticle = makeParticles(kRubParticles, kRubBubblesAt);
    loadSceneFile();
    loadCharacter();
    hairZone = find(kHairZone);
    // tools[i] is the node of kTools[i]; startTool relies on the two arrays keeping the same
    // order.
    for (size_t i = 0; i < std::size(kTools); ++i) tools[i] = find(kTools[i]->node);
    hand = find(kHand);
    foam = find(kFoam);
    drops = find(kDrops);
    homeButton = find(kHome);
    nextButton = find(kNext);
    return true;
}

void HairSpa::onEnterTransitionDidFinish() {
    ActivityScene::onEnterTransitionDidFinish();
    runBeats(kIntroduction);
}

// ---- the steps --------------------------------------------------------------------------------

template <class Spa>
auto& HairSpa::flagIn(Spa& spa, Ready which) {
    // Spa is HairSpa or const HairSpa, so one switch gives flag a writable reference and isReady a
    // const one. The return type is deduced, so this body must stay above both callers.
    switch (which) {
        case Ready::Shampoo:
            return spa.shampooReady;
        case Ready::Hand:
            return spa.handReady;
        case Ready::Shower:
            return spa.showerReady;
        case Ready::Dryer:
            return spa.dryerReady;
        case Ready::Oil:
            return spa.oilReady;
        case Ready::Shiner:
            return spa.shinerReady;
    }
    // Reached only by a value that matches no case above; a reference has to be returned all the
    // same.
    return spa.shampooReady;
}

bool& HairSpa::flag(Ready which) {
    return flagIn(*this, which);
}
bool HairSpa::isReady(Ready which) const {
    return flagIn(*this, which);
}

// Turns a table into one sequence: waits become delays, other beats become calls. A wait of 1
// second followed by a sound and a SetReady therefore plays the sound and opens the step after
// that second. The calls run later, so each takes its own copy of the beat.
void HairSpa::runBeats(std::span<const Beat> beats) {
    std::vector<eng::Action*> chain;
    for (const Beat& beat : beats) {
        if (beat.kind == Beat::Kind::Wait)
            chain.push_back(eng::DelayTime::create(beat.seconds));
        else
            chain.push_back(eng::CallFunc::create([this, beat] { playBeat(beat); }));
    }
    runAction(eng::Sequence::create(chain));
}

void HairSpa::playBeat(const Beat& beat) {
    switch (beat.kind) {
        case Beat::Kind::PlayOnce:
            sceneTimeline->play(beat.name, false);
            break;
        case Beat::Kind::PlayLooping:
            sceneTimeline->play(beat.name, true);
            break;
        case Beat::Kind::GirlLooping:
            if (girlTimeline) girlTimeline->play(beat.name, true);
            break;
        // runBeats has already made waits into delays, so there is nothing to do here.
        case Beat::Kind::Wait:
            break;
        case Beat::Kind::Foam:
            if (foam) foam->setOpacity(beat.value);
            break;
        case Beat::Kind::Drops:
            if (drops) drops->setOpacity(beat.value);
            break;
        case Beat::Kind::Sound:
            // Girl 1's sound is in the name, girl 2's in a field of its own; a null one leaves the
            // beat silent for that girl.
            if (const char* file = girl == Girl::One ? beat.name : beat.girl2Sound)
                playEffect(file);
            break;
        case Beat::Kind::IntroBubbles:
            if (introParticle) introParticle->resetSystem();
            break;
        case Beat::Kind::SetReady:
            flag(beat.ready) = true;
            break;
    }
}

bool HairSpa::startTool(const ToolStep& tool, const TouchAt& at) {
    eng::Node* button = nullptr;
    // The button is found by comparing addresses, so the tool passed in must be one of the objects
    // listed in kTools, not a copy.
    for (size_t i = 0; i < std::size(kTools); ++i)
        if (kTools[i] == &tool) button = tools[i];
    bool& ready = flag(tool.flag);
    if (!ready || !scenefile::hits(button, at.world)) return false;
    // Closed before the beats start, so a second tap cannot run the same tool again while they
    // play.
    ready = false;
    runBeats(tool.beats);
    return true;
}

// ---- touches ----------------------------------------------------------------------------------

bool HairSpa::touchBegan(const TouchAt& at) {
    burstAt(clickParticle, at.layer);
    if (scenefile::hits(homeButton, at.world)) {
        leave(&GamePlaySceneSelection::createScene);
        return false;
    }
    if (scenefile::hits(nextButton, at.world)) {
        // The girl is copied so that the scene maker does not depend on this layer when it is
        // called.
        const Girl who = girl;
        leave([who] { return createActivityScene(Activity::HairStyle, who); });
        return false;
    }
    // The result is ignored, so the same touch goes on to the hand and the other tools.
    startTool(kShampooTool, at);
    if (handReady && scenefile::hits(hand, at.world)) pickUpHand();
    // The shower ends the tests of this touch.
    if (startTool(kShowerTool, at)) return true;
    startTool(kDryerTool, at);
    startTool(kOilTool, at);
    startTool(kShinerTool, at);
    return true;
}

void HairSpa::pickUpHand() {
    // A hand still gliding home from the last drag stays under the finger instead.
    hand->stopAllActions();
    // Holds the scene on one frame while touchMoved places the hand; the timeline plays again when
    // the drag ends or the foam is complete.
    sceneTimeline->gotoFrameAndPause(kRubbingFrame);
    rubbing = true;
}

void HairSpa::touchMoved(const TouchAt& at) {
    if (!rubbing || !hand) return;
    // The finger is in world coordinates, while a node's position is relative to its parent.
    hand->setPosition(hand->getParent()->convertToNodeSpace(at.world));
    if (rubParticle) rubParticle->resetSystem();
    // Off the hair the hand still follows the finger, but the move does not count. The boxes are
    // compared without conversion, so both nodes need to share one coordinate space.
    if (!hairZone || !hand->getBoundingBox().intersectsRect(hairZone->getBoundingBox())) return;
    // Counts move events, not time. Lifting the finger does not reset it, so a later drag carries
    // on from there.
    ++rubCount;
    if (rubCount % kRubSoundEvery == 0) playEffect(kRubSound);
    // Without a foam sprite there is nothing to thicken: the first counted move completes it.
    const int opacity = foam ? foam->getOpacity() : kFoamFullAt;
    // Each counted move adds one step of opacity. Foam two steps short of kFoamFullAt takes two
    // moves to reach it, and the third completes it.
    if (opacity < kFoamFullAt)
        foam->setOpacity(opacity + 1);
    else
        completeFoam();
    if (rubParticle) rubParticle->stopSystem();
}

void HairSpa::completeFoam() {
    rubCount = 0;
    if (foam) foam->setOpacity(kFoamComplete);
    playEffect(kCompletionSound);
    if (foamDoneParticle) foamDoneParticle->resetSystem();
    // With this cleared, lifting the finger does nothing in touchEnded, which would otherwise cut
    // off the completion sound and bring back the hand hint.
    rubbing = false;
    // The hand must not be picked up again while it glides home: pickUpHand stops its actions, and
    // the call that opens the shower would be lost with them.
    handReady = false;
    hand->runAction(eng::Sequence::create({eng::MoveTo::create(kHandReturnSeconds, kHandRest),
                                           eng::Hide::create(), eng::CallFunc::create([this] {
                                               // The shower opens only after the hand is back and
                                               // hidden.
                                               sceneTimeline->play(kShowerReady, true);
                                               showerReady = true;
                                           })}));
}

void HairSpa::touchEnded(const TouchAt&) {
    // Also leaves here after a touch that never picked up the hand.
    if (!rubbing) return;
    if (rubParticle) rubParticle->stopSystem();
    if (hand)
        hand->runAction(eng::Sequence::create({eng::MoveTo::create(kHandReturnSeconds, kHandRest),
                                               eng::DelayTime::create(kHandSettleSeconds)}));
    // Stops every playing effect, not just the rubbing sound.
    stopAllEffect();
    rubbing = false;
    // handReady is still true, so the hint invites another drag, and the foam keeps the opacity it
    // has reached.
    sceneTimeline->play(kHandHint, true);
}

// ---- leaving ----------------------------------------------------------------------------------

void HairSpa::leave(const SceneMaker& target) {
    // The hand's running sequence may end in a call that restarts the timeline and opens the
    // shower; stopping it keeps that from happening during the change of scene.
    if (hand) hand->stopAllActions();
    leaveTo(target);
}

// ---- the two girls ----------------------------------------------------------------------------

GamePlaySceneHairSpa* GamePlaySceneHairSpa::create() {
    return eng::createObject<GamePlaySceneHairSpa>();
}
eng::Scene* GamePlaySceneHairSpa::createScene() {
    return makeSceneWithLayer<GamePlaySceneHairSpa>(rowOf(Girl::One).className);
}

GamePlaySceneHairSpaG2* GamePlaySceneHairSpaG2::create() {
    return eng::createObject<GamePlaySceneHairSpaG2>();
}
eng::Scene* GamePlaySceneHairSpaG2::createScene() {
    return makeSceneWithLayer<GamePlaySceneHairSpaG2>(rowOf(Girl::Two).className);
}
