// The hair style tools: the towel's drag over the wet hair, the timed cut, the twelve rows of
// the straightening.
#include "HairStyleTest.h"

using namespace salon_test;

namespace {
/// Where the towel rests on its shelf, and goes back to after every drag.
constexpr eng::Vec2 kTowelHome{97.32f, 118.12f};
}  // namespace

TEST_F(HairStyleTest, ADragThatNeverOverlapsTheHairMovesTheTowelAndCountsNothing) {
    enter();
    touchDown(centreOf(node("btn1")));
    frames(1);
    EXPECT_TRUE(scene->isDryHeld());
    // Held, the scene timeline stands on its frame 30.
    frames(5);
    EXPECT_EQ(scene->getSceneTimeline()->getCurrentFrame(), 30);
    EXPECT_FALSE(scene->getSceneTimeline()->isPlaying());
    for (int i = 0; i < 40; ++i) {
        touchMove({kOffHair.x, kOffHair.y + (i % 2) * 10});
        frames(1);
    }
    EXPECT_NEAR(centreOf(node("btn1")).x, kOffHair.x, 1);
    EXPECT_EQ(scene->getRubCount(), 0);
    for (const char* layer : {"h1", "h2", "h3"}) EXPECT_EQ(opacity(layer), 255) << layer;
    EXPECT_EQ(countEffect("sounds/rubbing.mp3"), 0u);
}

TEST_F(HairStyleTest, TheLowerWetLayersFollowTheFirstOneUnitBelowWhateverTheyWere) {
    enter();
    node("h2")->setOpacity(90);
    node("h3")->setOpacity(255);
    rub(1, false);
    EXPECT_EQ(opacity("h1"), 254);
    EXPECT_EQ(opacity("h2"), 253);
    EXPECT_EQ(opacity("h3"), 253);
}

TEST_F(HairStyleTest, LettingGoKeepsTheFadeAndTheRubbingRhythmAndSendsTheTowelHome) {
    enter();
    rub(25, false);
    sounds.clear();
    touchUp(onHair(0));
    frames(1);
    // Letting go cuts a rubbing sound short.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front().kind, eng::AudioEvent::Kind::StopAllEffects);
    EXPECT_FALSE(scene->isDryHeld());
    EXPECT_EQ(sceneAnimation(), "items");
    EXPECT_EQ(opacity("h1"), 230);
    wait(0.55);
    EXPECT_NEAR(node("btn1")->getPosition().x, kTowelHome.x, 0.01);
    EXPECT_NEAR(node("btn1")->getPosition().y, kTowelHome.y, 0.01);
    EXPECT_EQ(countEffect("sounds/rubbing.mp3"), 0u);
    // The 30th overlapping move is the 5th of the next drag.
    rub(4, false);
    EXPECT_EQ(countEffect("sounds/rubbing.mp3"), 0u);
    touchMove(onHair(4));
    frames(1);
    EXPECT_EQ(countEffect("sounds/rubbing.mp3"), 1u);
    EXPECT_EQ(opacity("h1"), 225);
    EXPECT_EQ(scene->getRubCount(), 30);
}

TEST_F(HairStyleTest, TheTwoHundredAndTwentySixthMoveDriesTheHairAndSendsTheTowelHomeUnderTheFinger) {
    enter();
    rub(225, false);
    EXPECT_EQ(opacity("h1"), 30);
    EXPECT_TRUE(scene->isDryReady());
    sounds.clear();
    touchMove(onHair(0));
    frames(1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"sounds/completion.mp3", "sounds/verygood.mp3"}));
    for (const char* layer : {"h1", "h2", "h3"}) EXPECT_EQ(opacity(layer), 0) << layer;
    EXPECT_FALSE(scene->isDryHeld());
    EXPECT_FALSE(scene->isDryReady());
    EXPECT_EQ(scene->getRubCount(), 0);
    // The finger is still down and goes on moving: the towel goes home all the same.
    const eng::Vec2 left = node("btn1")->getPosition();
    for (int i = 0; i < 20; ++i) {
        touchMove(onHair(i));
        frames(1);
    }
    EXPECT_LT(node("btn1")->getPosition().distance(kTowelHome), left.distance(kTowelHome));
    EXPECT_FALSE(scene->isCutReady());
    wait(0.25);
    EXPECT_NEAR(node("btn1")->getPosition().x, kTowelHome.x, 0.01);
    EXPECT_NEAR(node("btn1")->getPosition().y, kTowelHome.y, 0.01);
    EXPECT_TRUE(scene->isCutReady());
    EXPECT_EQ(sceneAnimation(), "seasor_r");
    touchUp(onHair(0));
    frames(1);
    EXPECT_EQ(countEffect("sounds/rubbing.mp3"), 0u);
    EXPECT_EQ(sceneAnimation(), "seasor_r");
    // A dry towel cannot be picked up again.
    rub(30);
    EXPECT_EQ(scene->getRubCount(), 0);
    EXPECT_NEAR(node("btn1")->getPosition().x, kTowelHome.x, 0.01);
}

TEST_F(HairStyleTest, DryingFromFullOpacityPlaysTheRubbingSoundSevenTimes) {
    enter();
    dry();
    EXPECT_EQ(countEffect("sounds/rubbing.mp3"), 7u);
    EXPECT_TRUE(scene->isCutReady());
}

TEST_F(HairStyleTest, ThePopupShowsSevenSecondsAfterTheScissorsWhateverIsTappedMeanwhile) {
    enter();
    dry();
    tapNode(node("btn2"));
    EXPECT_FALSE(scene->isCutReady());
    EXPECT_EQ(sceneAnimation(), "seasor_w");
    EXPECT_FALSE(scene->getSceneTimeline()->isLooping());
    wait(3.0);
    // A second tap on the scissors, and taps elsewhere, start nothing and move nothing.
    tapNode(node("btn2"));
    tapNode(node("btn1"));
    tapNode(node("btn3_1"));
    wait(3.8);  // 6.93 s after the tap
    EXPECT_FALSE(node("popup")->isVisible());
    EXPECT_EQ(countEffect("sounds/completion.mp3"), 1u);  // the drying's
    wait(0.15);
    EXPECT_TRUE(node("popup")->isVisible());
    EXPECT_EQ(countEffect("sounds/completion.mp3"), 2u);
    wait(8);
    EXPECT_TRUE(node("popup")->isVisible());
    EXPECT_EQ(countEffect("sounds/completion.mp3"), 2u);
}

TEST_F(HairStyleTest, StraighteningSetsEachRowAtItsTimeAndCannotBeRestarted) {
    enter();
    toStraightener();
    tapNode(node("btn3_1"));  // two frames: the rows are measured from the tap's first frame
    EXPECT_FALSE(scene->isStraightenReady());
    EXPECT_EQ(sceneAnimation(), "str_work");
    struct Row {
        double at;  ///< seconds after the tap
        int straight;
        int hair;
    } rows[] = {
        {0, 0, 255},           {1.8333, 21, 234},  {2.8333, 42, 211},  {3.8333, 63, 190},  {4.8333, 84, 169},
        {5.8333, 105, 148},    {6.8333, 127, 127}, {8.6666, 148, 105}, {9.6666, 169, 84},  {10.6666, 190, 63},
        {11.6666, 211, 42},    {12.6666, 234, 21}, {13.6666, 255, 0},
    };
    double now = 2 * kFrame;
    auto runTo = [&](double t) {
        while (now + 1e-9 < t) {
            frames(1);
            now += kFrame;
        }
    };
    for (size_t i = 1; i < std::size(rows); ++i) {
        runTo(rows[i].at - 0.05);
        EXPECT_EQ(opacity("strightHair"), rows[i - 1].straight) << "before row " << i;
        EXPECT_EQ(opacity("hair"), rows[i - 1].hair) << "before row " << i;
        if (i == 4) {
            tapNode(node("btn3_1"));  // a second tap restarts nothing
            now += 2 * kFrame;
        }
        runTo(rows[i].at + 0.05);
        EXPECT_EQ(opacity("strightHair"), rows[i].straight) << "row " << i;
        EXPECT_EQ(opacity("hair"), rows[i].hair) << "row " << i;
    }
    // The style button answers half a second after the last row, not before.
    runTo(14.1666 - 0.05);
    EXPECT_FALSE(scene->isStyleReady());
    EXPECT_EQ(countEffect("sounds/completion.mp3"), 2u);  // drying and cut
    tapNode(node("btn4"));
    now += 2 * kFrame;
    EXPECT_FALSE(node("grid")->isVisible());
    runTo(14.1666 + 0.05);
    EXPECT_TRUE(scene->isStyleReady());
    EXPECT_EQ(sceneAnimation(), "hairStyle");
    EXPECT_EQ(countEffect("sounds/completion.mp3"), 3u);
    tapNode(node("btn4"));
    EXPECT_TRUE(node("grid")->isVisible());
}

TEST_F(HairStyleTest, ATowelPickedUpOnItsWayHomeFollowsTheFinger) {
    enter();
    rub(10);
    wait(0.1);
    touchDown(centreOf(node("btn1")));
    frames(1);
    for (int i = 0; i < 10; ++i) {
        touchMove(onHair(i));
        frames(1);
    }
    EXPECT_NEAR(centreOf(node("btn1")).x, onHair(9).x, 1);
    EXPECT_NEAR(centreOf(node("btn1")).y, onHair(9).y, 1);
    EXPECT_EQ(scene->getRubCount(), 20);
}

TEST_F(HairStyleTest, TheCutAndTheStraighteningKeepTheirTimesAtThirtyFramesASecondAndThroughHitches) {
    frameLength = 1.0 / 30;
    enter();
    dry();
    tapNode(node("btn2"));  // two frames: 0.067 s
    wait(6.85);
    EXPECT_FALSE(node("popup")->isVisible());
    wait(0.15);
    EXPECT_TRUE(node("popup")->isVisible());
    tapNode(node("later"));
    frames(1);
    tapNode(node("btn3_1"));
    // One long frame lands on the row of its time, not one row further.
    hitch(5.0);  // 5.07 s after the tap: row 4 (4.83 s) has come, row 5 (5.83 s) not
    EXPECT_EQ(opacity("strightHair"), 84);
    EXPECT_EQ(opacity("hair"), 169);
    hitch(4.0);  // 9.07 s: row 7 (8.67 s)
    EXPECT_EQ(opacity("strightHair"), 148);
    EXPECT_EQ(opacity("hair"), 105);
    hitch(5.0);  // 14.07 s: the last row, not yet the style button (14.17 s)
    EXPECT_EQ(opacity("strightHair"), 255);
    EXPECT_FALSE(scene->isStyleReady());
    wait(0.2);
    EXPECT_TRUE(scene->isStyleReady());
}
