// Timing of actions on the virtual clock: where chains end, phases kept, pausing until enter.
#include <vector>

#include "EngineTest.h"
#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "engine/scene/Scene.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

// The scene is already running when it is returned, so actions a test then gives it or its
// children count from the next frame stepped.
Scene* runEmptyScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace

// A hundred waits of 0.1 s make 10 s, 600 frames at 60 a second. 0.1 has no exact binary form, so
// an end that drifts with the sum would miss one of the two checks at frames 599 and 600.
TEST_F(EngineTest, HundredWaitsOfATenthEndExactlyAtFrame600) {
    Scene* scene = runEmptyScene();
    std::vector<Action*> steps;
    for (int i = 0; i < 100; ++i) steps.push_back(DelayTime::create(0.1));
    // Zero stands for "not yet": the callback can only run in a frame, and those count from 1.
    unsigned long endedAt = 0;
    steps.push_back(CallFunc::create([&] { endedAt = Director::getInstance()->getTotalFrames(); }));
    scene->runAction(Sequence::create(steps));
    frames(599);
    EXPECT_EQ(endedAt, 0u) << "ended early";
    frames(1);
    EXPECT_EQ(endedAt, 600u);
}

// Each round has to start where the last one ended. A frame lost at every restart would put the
// second tick at 31 instead of 30.
TEST_F(EngineTest, SequenceInsideRepeatKeepsItsPhase) {
    Scene* scene = runEmptyScene();
    std::vector<unsigned long> ticks;
    // Every 0.25 s, for ever: ticks at frames 15, 30, 45 ... with no drift.
    scene->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.25), CallFunc::create([&] { ticks.push_back(Director::getInstance()->getTotalFrames()); })})));
    frames(15 * 40);
    // Asserted before the loop, which would pass without checking anything if no tick came.
    ASSERT_EQ(ticks.size(), 40u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], 15 * (i + 1)) << "tick " << i;
}

TEST_F(EngineTest, WaitStartedWhileBuildingCountsFromEnter) {
    Scene* scene = Scene::create();
    bool fired = false;
    scene->runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([&] { fired = true; })}));
    // Frames pass before the scene runs (a loading screen in front of it).
    Director::getInstance()->runWithScene(Scene::create());
    // 90 frames are 1.5 s, longer than the wait, so a wait that counted outside the running scene
    // would have fired by now.
    frames(90);
    EXPECT_FALSE(fired);
    Director::getInstance()->replaceScene(scene);
    frames(1);  // the replacement applies at the end of this frame
    // With the scene entered, 59 frames fall one short of the 1.0 s wait; the next one completes
    // it.
    frames(59);
    EXPECT_FALSE(fired);
    frames(1);
    EXPECT_TRUE(fired);
}

// Both runs come from one MoveBy object, so each must keep its own progress and neither may
// replace the other.
TEST_F(EngineTest, SameActionRunTwiceStepsTwice) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    MoveBy* move = MoveBy::create(1.0, {60, 0});
    n->runAction(move);
    n->runAction(move);
    frames(2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    // Two runs of a 60-unit-per-second move: 2 units a frame, not 1.
    EXPECT_NEAR(n->getPositionX(), 4.0f, 1e-3);
}

TEST_F(EngineTest, PropertyActionsLandOnTheirTargets) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Spawn::create({MoveTo::create(0.5, {100, 200}), ScaleTo::create(0.5, 2.0f, 3.0f),
                                FadeTo::create(0.5, 64), RotateBy::create(0.5, 90)}));
    // Halfway through 0.5 s (30 frames) only loose bounds are checked; the exact values are due at
    // the end.
    frames(15);
    EXPECT_GT(n->getPositionX(), 0);
    EXPECT_LT(n->getPositionX(), 100);
    frames(15);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_FLOAT_EQ(n->getPositionY(), 200);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3);
    EXPECT_EQ(n->getOpacity(), 64);
    EXPECT_FLOAT_EQ(n->getRotation(), 90);
    // Finished actions leave the node without being stopped by hand.
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, RemoveSelfAndCleanupStopActions) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->runAction(Sequence::create({DelayTime::create(0.1), RemoveSelf::create(),
                                   CallFunc::create([&] { ++calls; })}));
    // The wait ends at frame 6, and the spare frames would show a callback that still ran.
    // Afterwards only the scene and the counter are read, not the removed node.
    frames(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(calls, 0) << "removal with clean-up stops the rest of the sequence";
}

TEST_F(EngineTest, RestartAfterBackgroundClampsTheFirstStep) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    // 600 units in 10 s is 60 a second, so one frame's step is 1 unit.
    n->runAction(MoveBy::create(10.0, {600, 0}));
    frames(60);
    const float before = n->getPositionX();
    Director* d = Director::getInstance();
    d->stopAnimation();
    d->mainLoop(5.0);  // stopped: nothing moves
    EXPECT_FLOAT_EQ(n->getPositionX(), before);
    d->startAnimation();
    // Unclamped, 30 s would finish the move and add the remaining 540 units; clamped to one frame
    // it adds 1.
    d->mainLoop(30.0);  // the wall clock jumped while in the background
    EXPECT_NEAR(n->getPositionX() - before, 1.0f, 1e-3) << "one interval's worth only";
}

TEST_F(EngineTest, EaseCubicInOutIsSymmetric) {
    EXPECT_FLOAT_EQ(EaseCubicInOut::ease(0), 0);
    EXPECT_FLOAT_EQ(EaseCubicInOut::ease(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseCubicInOut::ease(1), 1);
    // Points equally far from the middle must add up to 1: the usual cubic gives 0.0625 at 0.25
    // and 0.9375 at 0.75.
    EXPECT_NEAR(EaseCubicInOut::ease(0.25f) + EaseCubicInOut::ease(0.75f), 1.0f, 1e-6);
    EXPECT_LT(EaseCubicInOut::ease(0.1f), 0.1f) << "slow start";
}
