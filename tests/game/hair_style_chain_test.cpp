// The hair style scene's chain: the intro, the rates of its two timelines, where home and
// "Next" lead, the tools that wait for their step, and the rate popup.
#include <cmath>

#include "HairStyleTest.h"

using namespace salon_test;

TEST_F(HairStyleTest, TheTowelIsReadyOneAndAHalfSecondsAfterTheFadeWithTheGirlBreathing) {
    ASSERT_NE(enterOnly(), nullptr);
    EXPECT_EQ(countEffect("sounds/Hair_style_start.mp3"), 1u);
    // The waits of 1.45 s and then 0.1 s bracket the 1.5 s mark with 0.05 s to spare on either
    // side, so rounding to whole frames cannot tip the result.
    wait(1.45);
    EXPECT_FALSE(scene->isDryReady());
    EXPECT_FALSE(scene->getGirlTimeline()->isPlaying());
    wait(0.1);
    EXPECT_TRUE(scene->isDryReady());
    EXPECT_EQ(scene->getGirlTimeline()->getCurrentAnimationName(), "anim1");
    EXPECT_TRUE(scene->getGirlTimeline()->isLooping());
    EXPECT_EQ(sceneAnimation(), "items");
    EXPECT_TRUE(scene->getSceneTimeline()->isLooping());
    // The message is evaluated when the expectation fails, which means `errors` holds something,
    // so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HairStyleTest, TheSceneTimelinePlaysAtTwiceItsRateAndTheGirlsAtItsOwn) {
    enter();
    // Both loops are already running once enter() returns, so the test compares distances
    // travelled, not absolute positions: over 20 frames the scene must advance 40 and the girl 20.
    const double sceneBefore = scene->getSceneTimeline()->getFramePosition();
    const double girlBefore = scene->getGirlTimeline()->getFramePosition();
    frames(20);
    // Both loops are longer than 40 frames, so no wrap falls inside these 20 frames' steps.
    EXPECT_NEAR(scene->getSceneTimeline()->getFramePosition() - sceneBefore, 40, 0.01);
    EXPECT_NEAR(scene->getGirlTimeline()->getFramePosition() - girlBefore, 20, 0.01);
}

TEST_F(HairStyleTest, HomeLeadsToTheGirlSelectionAndNextToTheSameGirlsMakeUp) {
    struct Case {
        Girl girl;
        const char* button;
        const char* target;
    } cases[] = {
        {Girl::One, "home", "GamePlaySceneSelection"},
        {Girl::Two, "home", "GamePlaySceneSelection"},
        {Girl::One, "Next", "GamePlaySceneMakeUp"},
        {Girl::Two, "Next", "GamePlaySceneMakeUpG2"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh scene, because the tap before it has led away from the hair
        // style scene.
        enter(c.girl);
        // Mid-drag and with the cut's wait running would be the same: leaving stops it all.
        tapNode(node(c.button));
        wait(0.6);
        EXPECT_EQ(sceneName(), c.target) << c.button;
    }
}

TEST_F(HairStyleTest, ToolsDoNothingBeforeTheirStep) {
    enter();
    // The towel, "btn1", is left out: its step is the one that is open after enter().
    for (const char* tool : {"btn2", "btn3_1", "btn4"}) tapNode(node(tool));
    // Longer than the 7 s between a tap on the scissors and the popup, so a cut started too early
    // would be seen. A straightening started too early would show as well: its first row, 1.83 s
    // after the tap, lowers "hair" from 255 to 234.
    wait(7.5);
    EXPECT_FALSE(scene->isCutReady());
    EXPECT_FALSE(node("popup")->isVisible());
    EXPECT_FALSE(scene->isStraightenReady());
    EXPECT_FALSE(node("grid")->isVisible());
    EXPECT_EQ(sceneAnimation(), "items");
    EXPECT_EQ(opacity("hair"), 255);
    EXPECT_EQ(countEffect("sounds/completion.mp3"), 0u);
}

TEST_F(HairStyleTest, ThePopupsButtonsDoNothingWhileItIsHidden) {
    // Where they lie the player sees the girl and the tools: a tap there must not skip the
    // drying and the cut, nor open a store page.
    for (const char* button : {"later", "rate", "cross"}) {
        // Entering again for every button keeps the effect of one tap from being blamed on the
        // next.
        enter();
        tapNode(node(button));
        frames(2);
        EXPECT_FALSE(scene->isStraightenReady()) << button;
        EXPECT_EQ(sceneAnimation(), "items") << button;
        EXPECT_TRUE(urls.empty()) << button;
    }
}

TEST_F(HairStyleTest, EachPopupButtonClosesItAndReadiesTheStraightenerAndRateOpensTheStorePage) {
    settings::set(settings::ownStoreId, "org.example.salon");
    settings::set(settings::otherStorePage, "https://store.example/salon");
    struct Case {
        Girl girl;
        // The node's name differs in case between the two girls' scenes, so it has to be part of
        // the case.
        const char* popup;
        const char* button;
        const char* url;  ///< "" for none
    } cases[] = {
        {Girl::One, "popup", "later", ""},
        {Girl::One, "popup", "cross", ""},
        {Girl::One, "popup", "rate", "market://details?id=org.example.salon"},
        {Girl::Two, "popUp", "later", ""},
        {Girl::Two, "popUp", "rate", "https://store.example/salon"},
    };
    for (const Case& c : cases) {
        // The list outlives a pass of the loop: without this, the address opened by the first
        // girl's "rate" would still be there when the second girl's "later" expects none.
        urls.clear();
        enter(c.girl);
        toPopup();
        ASSERT_TRUE(node(c.popup)->isVisible()) << c.button;
        // The popup being open is not enough; the straightener waits for one of its buttons.
        EXPECT_FALSE(scene->isStraightenReady());
        tapNode(node(c.button));
        frames(2);
        EXPECT_FALSE(node(c.popup)->isVisible()) << c.button;
        EXPECT_TRUE(scene->isStraightenReady()) << c.button;
        EXPECT_EQ(sceneAnimation(), "str_ready") << c.button;
        // `*c.url` is the terminating zero for "", which selects the empty list. Comparing whole
        // lists also catches a page opened twice.
        EXPECT_EQ(urls, *c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.button;
        EXPECT_EQ(sceneName(), c.girl == Girl::One ? "GamePlaySceneHairStyle" : "GamePlaySceneHairStyleG2");
    }
}

TEST_F(HairStyleTest, WithTheParentalGateOnRateOpensTheStorePageOnlyOnceAGrownUpPasses) {
    settings::set(settings::parentalGate, true);
    settings::set(settings::ownStoreId, "org.example.salon");
    settings::set(settings::otherStorePage, "https://store.example/salon");
    const struct {
        Girl girl;
        const char* url;
    } cases[] = {{Girl::One, "market://details?id=org.example.salon"}, {Girl::Two, "https://store.example/salon"}};
    for (const auto& c : cases) {
        urls.clear();
        enter(c.girl);
        toPopup();
        tapNode(node("rate"));
        // The gate holds back the store page alone: the popup closes and the straightener becomes
        // ready without waiting for it.
        frames(2);
        EXPECT_TRUE(urls.empty()) << "nothing opens before the gate is passed";
        EXPECT_TRUE(scene->isStraightenReady()) << "the popup closed as before";
        ASSERT_TRUE(passParentalGate());
        EXPECT_EQ(urls, std::vector<std::string>{c.url});
    }
}

TEST_F(HairStyleTest, EveryTouchStartsTheClickAndTrailWhereItBeganAndItsEndStopsThem) {
    enter();
    // Counts the scene's direct children that are particle systems, still active and within half a
    // unit of `p`; the condition adds 1 or 0. The click and the trail together make 2.
    auto emittingAt = [this](eng::Vec2 p) {
        int n = 0;
        for (eng::Node* child : scene->getChildren())
            if (auto* system = dynamic_cast<eng::ParticleSystem*>(child))
                n += system->isActive() && system->getPosition().distance(p) < 0.5f;
        return n;
    };
    // Touches and particle positions use different coordinates, so the point is converted to the
    // scene's own space before distances are measured.
    const eng::Vec2 p = scene->convertToNodeSpace(kOffHair);
    touchDown(kOffHair);
    frames(1);
    EXPECT_EQ(emittingAt(p), 2);
    touchUp(kOffHair);
    frames(1);
    EXPECT_EQ(emittingAt(p), 0);
    // Home too, before it leaves.
    const eng::Vec2 home = centreOf(node("home"));
    touchDown(home);
    EXPECT_EQ(emittingAt(scene->convertToNodeSpace(home)), 2);
}
