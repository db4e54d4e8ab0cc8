// Timeline playback: what the animated nodes show after a number of frames.
#include <cmath>
#include <string>
#include <cstring>

#include "EngineTest.h"
#include "engine/anim/SceneReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

// Frame ranges: "move" 0..60, "spin" 60..90 (a loop of 30 frames), "hold" a single frame.
// "g" scale holds 1 until frame 30 (constant ease), then goes linearly to 5 at frame 100.
const char* const kScene = R"({
  "version": 1,
  "root": { "name": "root", "children": [
    { "type": "sprite", "name": "a", "image": "anim/img/red.png" },
    { "type": "node", "name": "g", "children": [
      { "type": "sprite", "name": "b", "image": "anim/img/red.png" } ] } ] },
  "timeline": {
    "duration": 120,
    "animations": [ { "name": "move", "start": 0, "end": 60 },
                    { "name": "spin", "start": 60, "end": 90 },
                    { "name": "hold", "start": 100, "end": 100 } ],
    "tracks": [
      { "node": "a", "property": "position",
        "keys": [ { "frame": 0, "value": [0, 0] }, { "frame": 60, "value": [60, 120] } ] },
      { "node": "a", "property": "opacity",
        "keys": [ { "frame": 0, "value": 0, "ease": "in" }, { "frame": 60, "value": 255 } ] },
      { "node": "g/b", "property": "rotation",
        "keys": [ { "frame": 60, "value": 0 }, { "frame": 90, "value": 90 } ] },
      { "node": "g/b", "property": "visible",
        "keys": [ { "frame": 60, "value": true }, { "frame": 75, "value": false } ] },
      { "node": "g/b", "property": "image",
        "keys": [ { "frame": 60, "value": "anim/img/red.png" }, { "frame": 80, "value": "anim/img/blue.png" } ] },
      { "node": "g", "property": "scale",
        "keys": [ { "frame": 0, "value": 1, "ease": "constant" }, { "frame": 30, "value": [2, 3] },
                  { "frame": 100, "value": 5 } ] } ] } })";

// One row of the playback table: the first three fields say what to play and how far to step, the
// rest is the state expected afterwards. kPlays fills the rows by position, so a field added or
// moved here must be added or moved in each row.
struct PlayCase {
    const char* animation;
    bool loop;
    int frames;  // stepped after play()
    int frame;   // expected current frame
    bool playing;
    // The position keys run from (0, 0) at frame 0 to (60, 120) at frame 60, so x equals the frame
    // and y is twice the frame; past frame 60 the last key holds.
    Vec2 a;
    // Rounded, not truncated: at frame 29 the ease gives (29/60)^3 * 255 = 28.8, and the row
    // expects 29.
    int aOpacity;
    // Three degrees per frame from frame 60, so frame 75 gives 45. Before frame 60 the first key's
    // value, 0, applies.
    float bRotation;
    // Switches on the key's own frame with no blending: false from frame 75 on, true before it,
    // even ahead of the first key.
    bool bVisible;
    const char* bImage;
    Vec2 gScale;
};

// Both names must match the image values in kScene, since the expected image of a row is compared
// with what the keys set.
const char* const kRed = "anim/img/red.png";
const char* const kBlue = "anim/img/blue.png";
// g scale between frames 30 and 100: [2, 3] + ([5, 5] - [2, 3]) * (f - 30) / 70.
constexpr Vec2 gScaleAt(float f) { return {2 + 3 * (f - 30) / 70, 3 + 2 * (f - 30) / 70}; }

// A looping play shows frame start + steps % length. "spin" is 30 long, so 75 steps give 60 + 15 =
// 75, and 30 steps give 60 again: the end frame 90 is not shown while looping. A play that doesn't
// loop does show its end frame, and stops there. The one-frame "hold" stays on 100 and keeps
// playing when looped, but ends after one step otherwise.
const PlayCase kPlays[] = {
    {"move", false, 0, 0, true, {0, 0}, 0, 0, true, kRed, {1, 1}},
    {"move", false, 29, 29, true, {29, 58}, 29, 0, true, kRed, {1, 1}},       // constant ease holds
    {"move", false, 30, 30, true, {30, 60}, 32, 0, true, kRed, {2, 3}},       // ease in: 0.5^3 of 255
    {"move", false, 60, 60, false, {60, 120}, 255, 0, true, kRed, gScaleAt(60)},  // last frame of a play
    {"move", false, 90, 60, false, {60, 120}, 255, 0, true, kRed, gScaleAt(60)},  // stays on it
    {"spin", true, 15, 75, true, {60, 120}, 255, 45, false, kRed, gScaleAt(75)},
    {"spin", true, 20, 80, true, {60, 120}, 255, 60, false, kBlue, gScaleAt(80)},
    {"spin", true, 30, 60, true, {60, 120}, 255, 0, true, kRed, gScaleAt(60)},   // wraps to the start
    {"spin", true, 35, 65, true, {60, 120}, 255, 15, true, kRed, gScaleAt(65)},
    {"spin", true, 75, 75, true, {60, 120}, 255, 45, false, kRed, gScaleAt(75)},  // third time round
    {"hold", true, 10, 100, true, {60, 120}, 255, 90, false, kBlue, {5, 5}},
    {"hold", false, 1, 100, false, {60, 120}, 255, 90, false, kBlue, {5, 5}},
};

// Puts kScene into a running scene with its timeline already running on the root but no animation
// started, so each test decides what plays.
class TimelineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance()->setResourceRoot(SALON_SOURCE_DIR "/tests/data");
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        file = SceneReader::loadFromMemory(kScene, std::strlen(kScene), "timeline.csb");
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can use the
        // loaded file and the node pointers without checking them.
        ASSERT_TRUE(file.ok()) << file.error;
        scene->addChild(file.root.get());
        // The timeline is stepped as an action of this node, and track paths such as "g/b" start
        // here.
        file.root->runAction(file.timeline.get());
        a = findNode<Sprite>(file.root.get(), "a");
        g = findNode<Node>(file.root.get(), "g");
        b = findNode<Sprite>(file.root.get(), "g/b");
        ASSERT_TRUE(a && g && b);
    }

    // Keeps hold of the loaded root and timeline. The raw pointers below point into that tree, so
    // replacing this file would mean looking them up again.
    SceneFile file;
    Sprite* a = nullptr;
    Node* g = nullptr;
    Sprite* b = nullptr;
};

}  // namespace

// Compares every tracked property in each row, also those whose keys lie outside the played range:
// "spin" still has to show the last position and opacity keys of "a".
TEST_F(TimelineTest, FramesSteppedGiveKeyframedValues) {
    for (const PlayCase& c : kPlays) {
        SCOPED_TRACE(std::string(c.animation) + (c.loop ? " looping, " : " once, ") + std::to_string(c.frames) +
                     " frames");
        // Start every case from the far end of the timeline so nothing carries over by accident.
        file.timeline->gotoFrameAndPause(120);
        // play() itself applies the start frame. The row with 0 steps depends on it: coming from
        // frame 120, "a" must be back at (0, 0) before any frame has run.
        ASSERT_TRUE(file.timeline->play(c.animation, c.loop));
        frames(c.frames);
        EXPECT_EQ(file.timeline->getCurrentFrame(), c.frame);
        EXPECT_EQ(file.timeline->isPlaying(), c.playing);
        EXPECT_NEAR(a->getPositionX(), c.a.x, 1e-3);
        EXPECT_NEAR(a->getPositionY(), c.a.y, 1e-3);
        EXPECT_EQ(a->getOpacity(), c.aOpacity);
        EXPECT_NEAR(b->getRotation(), c.bRotation, 1e-3);
        EXPECT_EQ(b->isVisible(), c.bVisible);
        EXPECT_EQ(b->getFile(), c.bImage);
        // At frame 75, for example, x is 2 + 3 * 45 / 70 = 3.929 and y is 3 + 2 * 45 / 70 = 4.286,
        // hence the tolerance.
        EXPECT_NEAR(g->getScaleX(), c.gScale.x, 1e-3);
        EXPECT_NEAR(g->getScaleY(), c.gScale.y, 1e-3);
    }
}

TEST_F(TimelineTest, ImageKeysChangeTheSpriteSize) {
    // Frame 80 is the key that swaps in the blue image, so the size expected below is that of
    // blue.png in the test data.
    file.timeline->gotoFrameAndPause(80);
    EXPECT_EQ(b->getContentSize().width, 16);
    EXPECT_EQ(b->getContentSize().height, 4);
}

TEST_F(TimelineTest, UnknownNamePlaysNothingAndKeepsTheCurrentPlay) {
    // A position no key gives at a whole frame, so any write by the idle timeline would show.
    a->setPosition(7, 7);
    EXPECT_FALSE(file.timeline->play("nope", true));
    frames(10);
    EXPECT_FALSE(file.timeline->isPlaying());
    EXPECT_EQ(a->getPosition(), Vec2(7, 7));
    // Looks at the last log line only, so nothing else may log between the refused play and here,
    // including during the ten frames.
    EXPECT_NE(logs.back().find("\"nope\""), std::string::npos);

    ASSERT_TRUE(file.timeline->play("move", false));
    frames(10);
    EXPECT_FALSE(file.timeline->play("nope", false));
    frames(10);
    EXPECT_TRUE(file.timeline->isPlaying());
    EXPECT_EQ(file.timeline->getCurrentAnimationName(), "move");
    // Ten frames before the refused play and ten after it make frame 20, where x is 20. A restart
    // would give 10.
    EXPECT_NEAR(a->getPositionX(), 20, 1e-3);
}

TEST_F(TimelineTest, PausedTimelineLetsCodeDriveItsNodes) {
    file.timeline->gotoFrameAndPause(30);
    EXPECT_NEAR(a->getPositionX(), 30, 1e-3);  // the frame is applied once
    a->setPosition(5, 5);
    b->setRotation(33);
    frames(20);
    EXPECT_EQ(file.timeline->getCurrentFrame(), 30);
    EXPECT_EQ(a->getPosition(), Vec2(5, 5));
    EXPECT_EQ(b->getRotation(), 33);

    // A play that has ended writes nothing either.
    file.timeline->play("hold", false);
    // The first frame ends the play, the second already runs on an ended one.
    frames(2);
    a->setPosition(1, 1);
    frames(5);
    EXPECT_EQ(a->getPosition(), Vec2(1, 1));
}

TEST_F(TimelineTest, RunningTwiceStepsTwicePerFrame) {
    file.root->runAction(file.timeline.get());  // second run on the same node
    EXPECT_EQ(file.root->getNumberOfRunningActions(), 2u);
    file.timeline->play("move", false);  // the second run did not reset the play state
    // Both runs share one play state and each advances it once per frame, so 15 frames move it 30.
    frames(15);
    EXPECT_EQ(file.timeline->getCurrentFrame(), 30);
    EXPECT_NEAR(a->getPositionX(), 30, 1e-3);
}

TEST_F(TimelineTest, EndCallbackRunsOnceWhenAPlayThatDoesNotLoopEnds) {
    int ends = 0;
    file.timeline->setAnimationEndCallback([&] { ++ends; });
    file.timeline->play("spin", true);
    // A hundred frames wrap the 30-frame loop three times, and a wrap must not count as an end.
    frames(100);
    EXPECT_EQ(ends, 0);
    file.timeline->play("spin", false);
    // Starting at 60, 29 steps reach frame 89. The next one lands on 90, which ends the play and
    // calls back at once.
    frames(29);
    EXPECT_EQ(ends, 0);
    frames(1);
    EXPECT_EQ(ends, 1);
    frames(60);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimelineTest, CloneAndGotoClampToTheTimeline) {
    // The clone brings the animation list along but no running play. It is never run on a node, so
    // the jumps below test the clamping to 0..120 alone.
    RefPtr<Timeline> second = file.timeline->clone();
    EXPECT_TRUE(second->hasAnimation("spin"));
    EXPECT_FALSE(second->isPlaying());
    second->gotoFrameAndPause(500);
    EXPECT_EQ(second->getCurrentFrame(), 120);
    second->gotoFrameAndPause(-3);
    EXPECT_EQ(second->getCurrentFrame(), 0);
}

// A character's timeline, loaded from its own file, drives the node that includes the character
// in a scene: its track paths start at that node. A play asked before the timeline runs is
// applied when it starts.
TEST_F(EngineTest, CharacterTimelineRunsOnTheIncludingNode) {
    FileUtils::getInstance()->setResourceRoot(SALON_SOURCE_DIR "/tests/data");
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    SceneFile main = SceneReader::load("anim/scene.csb");
    ASSERT_TRUE(main.ok()) << main.error;
    scene->addChild(main.root.get());
    Node* girl = findNode<Node>(main.root.get(), "Girl");
    ASSERT_TRUE(girl);
    // Searched from the including node, the same starting point the character's track paths use.
    Node* head = findNode<Node>(girl, "head");
    ASSERT_TRUE(head);

    Timeline* character = SceneReader::createTimeline("anim/char.csb");
    ASSERT_TRUE(character->hasAnimation("breath"));
    character->play("breath", true);
    EXPECT_EQ(head->getRotation(), 0);  // nothing to apply to yet
    girl->runAction(character);
    // Starting the action applies the first frame of the pending play without waiting for a step;
    // ten frames later the rotation has gone from -10 to 0.
    EXPECT_NEAR(head->getRotation(), -10, 1e-3);
    frames(10);
    EXPECT_NEAR(head->getRotation(), 0, 1e-3);
    EXPECT_TRUE(errors.empty());
}
