// The hair spa of both girls: the chain of tools and its times, the rubbing of the foam,
// leaving while a tool works, and the loading overlay's first seconds.
#include <algorithm>
#include <functional>

#include "GameTest.h"
#include "engine/anim/Timeline.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/HairSpa.h"

using namespace salon_test;
using hairspa::Ready;

namespace {

constexpr double kOverlaySeconds = 3.0;
constexpr eng::Vec2 kHandRest{283.55f, 723.5f};
// Below the hair: the dragged hand's box does not reach the hair zone there.
constexpr eng::Vec2 kOffTheHair{320, 300};

class HairSpaTest : public GameTest {
  protected:
    /// The hair spa of `girl`, entered without a fade, its loading overlay gone.
    HairSpa* enter(Girl girl, bool waitOverlay = true) {
        runScene(createActivityScene(Activity::HairSpa, girl));
        spa = sceneLayer<HairSpa>();
        if (waitOverlay) wait(kOverlaySeconds);
        return spa;
    }
    eng::Node* foam() const { return node("jhag"); }
    eng::Node* drops() const { return node("water_drops"); }
    eng::Node* hand() const { return node("handdown_35"); }
    /// A point that puts the dragged hand on the hair zone (`dx` apart, so moves differ).
    eng::Vec2 onTheHair(float dx = 0) const { return centreOf(node("dumy")) + eng::Vec2{dx, 0}; }
    std::string playing() const { return spa->getSceneTimeline()->getCurrentAnimationName(); }
    size_t played(const std::string& file) const {
        const std::vector<std::string> all = effects();
        return static_cast<size_t>(std::count(all.begin(), all.end(), file));
    }

    /// Touch `tool`, touch it again 1 s later, and count the seconds from the first touch
    /// until `done` (at most 20 s).
    double useTool(const char* tool, const std::function<bool()>& done) {
        const eng::Vec2 at = centreOf(node(tool));
        touchDown(at);
        frames(1);
        touchUp(at);
        int n = 1;
        bool again = false;
        while (!done() && n < 20 * 60) {
            frames(1);
            ++n;
            if (n == 60 && !again) {
                tap(centreOf(node(tool)));  // wherever the working tool has gone
                n += 2;
                again = true;
            }
        }
        return n / 60.0;
    }
    /// Pick up the hand and make `counted` moves on the hair (the finger stays down).
    void rub(int counted) {
        touchDown(centreOf(hand()));
        for (int i = 0; i < counted; ++i) touchMove(onTheHair(i % 2 ? 20.f : -20.f));
    }
    /// From a fresh spa to the shower ready: shampoo, then the foam rubbed to full.
    void toShower() {
        tap(centreOf(node("Shampo")));
        wait(7.1);
        foam()->setOpacity(229);
        rub(2);
        touchUp(onTheHair());
        wait(0.6);
    }

    HairSpa* spa = nullptr;
};

// ---- the chain --------------------------------------------------------------------------------

struct GirlCase {
    const char* name;
    Girl girl;
    std::vector<std::string> sounds;  ///< the effects of the whole chain, in order
};
void PrintTo(const GirlCase& c, std::ostream* os) {
    *os << c.name;
}

class HairSpaChainTest : public HairSpaTest, public ::testing::WithParamInterface<GirlCase> {};

TEST_P(HairSpaChainTest, EachToolOnceAndTheNextReadyWhenItsStepsEnd) {
    const GirlCase& c = GetParam();
    ASSERT_NE(enter(c.girl), nullptr);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    EXPECT_EQ(spa->getGirlTimeline()->getCurrentAnimationName(), "anim1");
    EXPECT_TRUE(spa->getGirlTimeline()->isLooping());
    EXPECT_EQ(playing(), "shampo_ready");
    EXPECT_TRUE(spa->isReady(Ready::Shampoo));

    // The second touch, 1 s in, would restart the steps: the time and the sound show it does not.
    EXPECT_NEAR(useTool("Shampo", [&] { return spa->isReady(Ready::Hand); }), 7.0, 1.0 / 60);
    EXPECT_FALSE(spa->isReady(Ready::Shampoo));
    EXPECT_EQ(playing(), "handIndi");
    EXPECT_TRUE(hand()->isVisible());

    foam()->setOpacity(229);
    rub(2);
    touchUp(onTheHair());
    wait(0.5);
    ASSERT_TRUE(spa->isReady(Ready::Shower));

    EXPECT_NEAR(useTool("shower", [&] { return spa->isReady(Ready::Dryer); }), 9.1663, 1.0 / 60);
    EXPECT_EQ(foam()->getOpacity(), 0);
    EXPECT_EQ(drops()->getOpacity(), 255);
    EXPECT_EQ(playing(), "dryer_r");
    EXPECT_NEAR(useTool("dryer", [&] { return spa->isReady(Ready::Oil); }), 6.6666, 1.0 / 60);
    EXPECT_EQ(drops()->getOpacity(), 0);
    EXPECT_EQ(playing(), "oil_ready");
    EXPECT_NEAR(useTool("oil", [&] { return spa->isReady(Ready::Shiner); }), 7.5, 1.0 / 60);
    EXPECT_EQ(playing(), "shinerR");
    EXPECT_NEAR(useTool("shiner", [&] { return playing() == "Next"; }), 6.0, 1.0 / 60);
    EXPECT_TRUE(spa->getSceneTimeline()->isLooping());
    for (Ready r :
         {Ready::Shampoo, Ready::Hand, Ready::Shower, Ready::Dryer, Ready::Oil, Ready::Shiner})
        EXPECT_FALSE(spa->isReady(r));

    EXPECT_EQ(effects(), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Girls, HairSpaChainTest,
    ::testing::Values(GirlCase{"girl1",
                               Girl::One,
                               {"sounds/Spa_start.mp3", "sounds/shampo.mp3",
                                "sounds/completion.mp3", "sounds/shower.mp3", "sounds/shower.mp3",
                                "sounds/oil.mp3"}},
                      // girl 2: the shower's sound ends the shampoo, and the dryer ends silently
                      GirlCase{"girl2",
                               Girl::Two,
                               {"sounds/Spa_start.mp3", "sounds/shower.mp3",
                                "sounds/completion.mp3", "sounds/shower.mp3", "sounds/oil.mp3"}}),
    [](const ::testing::TestParamInfo<GirlCase>& info) { return std::string(info.param.name); });

TEST_F(HairSpaTest, ToolsOutOfTurnDoNothing) {
    enter(Girl::One);
    sounds.clear();
    for (const char* tool : {"shower", "dryer", "oil", "shiner", "handdown_35"})
        tap(centreOf(node(tool)));
    wait(10);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(playing(), "shampo_ready");
    EXPECT_FALSE(spa->isRubbing());
}

// ---- rubbing ----------------------------------------------------------------------------------

TEST_F(HairSpaTest, MovesOffTheHairMoveTheHandOnly) {
    enter(Girl::One);
    tap(centreOf(node("Shampo")));
    wait(7.1);
    touchDown(centreOf(hand()));
    EXPECT_TRUE(spa->isRubbing());
    EXPECT_FALSE(spa->getSceneTimeline()->isPlaying());  // held on the hand's resting frame
    for (eng::Vec2 p : {kOffTheHair, eng::Vec2{120, 250}, eng::Vec2{520, 320}}) {
        touchMove(p);
        EXPECT_EQ(hand()->getPosition(), p);
    }
    EXPECT_EQ(spa->getRubCount(), 0);
    EXPECT_EQ(foam()->getOpacity(), 0);
    touchMove(onTheHair());
    EXPECT_EQ(spa->getRubCount(), 1);
    EXPECT_EQ(foam()->getOpacity(), 1);
}

TEST_F(HairSpaTest, RubbingSoundEveryThirtiethCountedMoveAcrossDrags) {
    enter(Girl::One);
    tap(centreOf(node("Shampo")));
    wait(7.1);
    std::vector<int> soundAt;
    // Drags of 25, 1 off the hair, then 40 and 30 counted moves, let go between them.
    for (int counted : {25, 40, 30}) {
        touchDown(centreOf(hand()));
        touchMove(kOffTheHair);
        for (int i = 0; i < counted; ++i) {
            const size_t before = played("sounds/rubbing.mp3");
            touchMove(onTheHair(i % 2 ? 20.f : -20.f));
            if (played("sounds/rubbing.mp3") > before) soundAt.push_back(spa->getRubCount());
        }
        touchUp(onTheHair());
        wait(1.0);
    }
    EXPECT_EQ(soundAt, (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(spa->getRubCount(), 95);
    EXPECT_EQ(foam()->getOpacity(), 95);
}

TEST_F(HairSpaTest, LettingGoSendsTheHandHomeAndKeepsTheFoam) {
    enter(Girl::One);
    tap(centreOf(node("Shampo")));
    wait(7.1);
    rub(12);
    touchMove(kOffTheHair);
    touchUp(kOffTheHair);
    EXPECT_FALSE(spa->isRubbing());
    EXPECT_TRUE(spa->isReady(Ready::Hand));
    EXPECT_EQ(playing(), "handIndi");
    EXPECT_TRUE(spa->getSceneTimeline()->isLooping());
    wait(0.5);
    EXPECT_EQ(hand()->getPosition(), kHandRest);
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(spa->getRubCount(), 12);
    EXPECT_EQ(foam()->getOpacity(), 12);

    // Picked up again while it glides home, the hand stays under the finger.
    rub(3);
    touchUp(onTheHair());
    frames(10);
    touchDown(centreOf(hand()));
    touchMove(kOffTheHair);
    wait(0.6);
    EXPECT_EQ(hand()->getPosition(), kOffTheHair);
    EXPECT_TRUE(spa->isRubbing());
    EXPECT_EQ(spa->getRubCount(), 15);
}

TEST_F(HairSpaTest, FoamCompletesOnTheMoveAfterItReaches230) {
    enter(Girl::One);
    tap(centreOf(node("Shampo")));
    wait(7.1);
    foam()->setOpacity(229);
    rub(1);
    EXPECT_EQ(foam()->getOpacity(), 230);
    EXPECT_TRUE(spa->isRubbing());
    EXPECT_EQ(played("sounds/completion.mp3"), 0u);

    touchMove(onTheHair(5));
    EXPECT_EQ(foam()->getOpacity(), 255);
    EXPECT_EQ(played("sounds/completion.mp3"), 1u);
    EXPECT_EQ(spa->getRubCount(), 0);
    EXPECT_FALSE(spa->isRubbing());
    EXPECT_FALSE(spa->isReady(Ready::Hand));
    // Further moves and the lift of the same finger change nothing.
    touchMove(onTheHair(-5));
    touchUp(onTheHair());
    EXPECT_EQ(spa->getRubCount(), 0);

    wait(0.5 - 2.0 / 60);
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_FALSE(spa->isReady(Ready::Shower));
    frames(3);
    EXPECT_FALSE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition(), kHandRest);
    EXPECT_TRUE(spa->isReady(Ready::Shower));
    EXPECT_EQ(playing(), "shower_ready");
}

// ---- leaving ----------------------------------------------------------------------------------

struct LeaveCase {
    const char* name;
    const char* button;
    Girl girl;
    const char* target;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class HairSpaLeaveTest : public HairSpaTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(HairSpaLeaveTest, LeavesAtOnceAndNothingOfTheOldSceneCompletes) {
    const LeaveCase& c = GetParam();
    enter(c.girl);
    eng::RefPtr<HairSpa> old(spa);
    toShower();
    tap(centreOf(node("shower")));
    sounds.clear();
    tap(centreOf(node(c.button)));
    EXPECT_EQ(sceneName(), c.target);
    ASSERT_FALSE(effects().empty());
    EXPECT_EQ(effects().front(), "sounds/selection.mp3");
    wait(12);
    EXPECT_EQ(sceneName(), c.target);
    EXPECT_FALSE(old->isReady(Ready::Dryer));
    EXPECT_NE(old->getSceneTimeline()->getCurrentAnimationName(), "dryer_r");
    EXPECT_EQ(played("sounds/shower.mp3"), 0u);
}

TEST_P(HairSpaLeaveTest, TheHandsReturnStopsWithTheLeaving) {
    const LeaveCase& c = GetParam();
    enter(c.girl);
    eng::RefPtr<HairSpa> old(spa);
    tap(centreOf(node("Shampo")));
    wait(7.1);
    foam()->setOpacity(230);
    rub(1);
    touchUp(onTheHair());
    tap(centreOf(node(c.button)));
    wait(1.0);
    EXPECT_EQ(sceneName(), c.target);
    EXPECT_FALSE(old->isReady(Ready::Shower));
    EXPECT_NE(old->getSceneTimeline()->getCurrentAnimationName(), "shower_ready");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HairSpaLeaveTest,
    ::testing::Values(LeaveCase{"home", "home", Girl::One, "GamePlaySceneSelection"},
                      LeaveCase{"next_girl1", "next", Girl::One, "GamePlaySceneHairStyle"},
                      LeaveCase{"next_girl2", "next", Girl::Two, "GamePlaySceneHairStyleG2"}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// ---- the loading overlay ------------------------------------------------------------------------

TEST_F(HairSpaTest, TapsWhileTheLoadingOverlayShowsAreRefused) {
    enter(Girl::One, /*waitOverlay*/ false);
    wait(2.0);  // the shampoo is ready by now
    ASSERT_TRUE(spa->isReady(Ready::Shampoo));
    tap(centreOf(node("Shampo")));
    tap(centreOf(node("home")));
    EXPECT_TRUE(spa->isReady(Ready::Shampoo));
    EXPECT_EQ(sceneName(), "GamePlaySceneHairSpa");
    wait(kOverlaySeconds - 2.0);
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 1u);
    tap(centreOf(node("Shampo")));
    EXPECT_FALSE(spa->isReady(Ready::Shampoo));
    EXPECT_EQ(playing(), "shampo_w");
}

}  // namespace
