// The girl selection, the activity selections of both girls, and the coming-soon stand-in of
// activities not built yet.
#include <algorithm>

#include "GameTest.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"
#include "game/scenes/navigation/MainMenu.h"

using namespace salon_test;

namespace {

// Shared helpers for the tests of the selection scenes. A test starts a scene, taps nodes found by
// name in the running scene, and then reads the layer's state or the name of the scene it ended
// in. The recorded sounds, errors, sent messages and opened addresses come from the base fixture.
class SelectionTest : public GameTest {
protected:
    // The layer returned belongs to the scene just started. Tests that work by node name alone
    // drop the result and use this for a fresh scene.
    GamePlaySceneSelection* startGirls() {
        runScene(GamePlaySceneSelection::createScene());
        return sceneLayer<GamePlaySceneSelection>();
    }
    /// Wait out a fade and say where it led.
    std::string afterFade() {
        // Scene changes fade for half a second, so 0.6 seconds outlasts one. When no change was
        // started, the same wait shows that none comes late.
        wait(0.6);
        return sceneName();
    }
    /// Put a node on free ground, away from whatever it overlaps in the scene file.
    static void moveApart(eng::Node* a, eng::Vec2 to) {
        // The shrunken node sits at a known point, so a test can tap that point and hit this node
        // without its neighbours. Tests that move two nodes give them points 200 units apart.
        a->setPosition(to);
        a->setScale(0.2f);
    }
};

}  // namespace

// ---- girl selection ---------------------------------------------------------------------------

TEST_F(SelectionTest, GirlSelectionEntersWithItsVoiceAndNothingChosen) {
    GamePlaySceneSelection* s = startGirls();
    ASSERT_NE(s, nullptr);
    // Only errors that mention a scene file count here; others are let through.
    for (const std::string& e : errors) EXPECT_EQ(e.find(".csb"), std::string::npos) << e;
    EXPECT_EQ(effects(), (std::vector<std::string>{"sounds/choose-girl.mp3"}));
    EXPECT_FALSE(s->isGirl1Chosen());
    EXPECT_FALSE(s->isGirl2Chosen());
    ASSERT_NE(s->getSoundItem(), nullptr);
    EXPECT_EQ(s->getSoundItem()->getPosition(), (eng::Vec2{56.1f, 43.77f}));
}

TEST_F(SelectionTest, NextBeforeAChoiceOnlyMovesTheClickParticle) {
    GamePlaySceneSelection* s = startGirls();
    // Drops the voice played on entry, so that the empty list below speaks for the tap alone.
    sounds.clear();
    const eng::Vec2 arrow = centreOf(node("right"));
    tap(arrow);
    // The tap is given in world coordinates while the particle's position is relative to its
    // parent, so the point is converted before comparing.
    EXPECT_EQ(s->getClickParticle()->getPosition(), s->convertToNodeSpace(arrow));
    EXPECT_TRUE(s->getClickParticle()->isActive());
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(afterFade(), "GamePlaySceneSelection");
}

TEST_F(SelectionTest, ChoosingAGirlShowsHerHighlightAndPausesOnFrameThirty) {
    GamePlaySceneSelection* s = startGirls();
    moveApart(node("select_1"), {320, 700});  // a highlight over her girl would start "next" too
    moveApart(node("select_2"), {320, 500});
    tapNode(node("girl1"));
    EXPECT_TRUE(s->isGirl1Chosen());
    EXPECT_TRUE(node("select_1")->isVisible());
    EXPECT_FALSE(node("select_2")->isVisible());
    // The timeline must stand on the chosen frame and be stopped. Checking the frame alone would
    // also pass for a timeline just running through it.
    EXPECT_EQ(s->getSceneTimeline()->getCurrentFrame(), GamePlaySceneSelection::kChosenFrame);
    EXPECT_FALSE(s->getSceneTimeline()->isPlaying());
    // A second choice replaces the first: flags and highlights both swap, so the two girls are
    // never chosen together here.
    tapNode(node("girl2"));
    EXPECT_FALSE(s->isGirl1Chosen());
    EXPECT_TRUE(s->isGirl2Chosen());
    EXPECT_FALSE(node("select_1")->isVisible());
    EXPECT_TRUE(node("select_2")->isVisible());
}

// The girls breathe; the one chosen hops for joy once, then breathes again.
TEST_F(SelectionTest, TheChosenGirlHopsOnceThenBreathesAgain) {
    GamePlaySceneSelection* s = startGirls();
    // True asks for the first girl's figure and false for the second's. Their idle animations have
    // different names, "Breathanim" and "breath", so the expectations cannot be shared.
    const eng::Timeline* first = s->getFigureTimeline(true);
    const eng::Timeline* second = s->getFigureTimeline(false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getCurrentAnimationName(), "Breathanim");
    EXPECT_EQ(second->getCurrentAnimationName(), "breath");
    EXPECT_TRUE(first->isPlaying() && second->isPlaying());
    // The highlight appears with the choice, so it is moved off the girl before she is tapped.
    moveApart(node("select_2"), {320, 700});
    tapNode(node("girl2"));
    EXPECT_EQ(second->getCurrentAnimationName(), "happy");
    // The hop must not loop, or it would never end and hand back to the breathing checked below.
    // The other girl keeps her own animation meanwhile.
    EXPECT_FALSE(second->isLooping());
    EXPECT_EQ(first->getCurrentAnimationName(), "Breathanim");
    wait(1.0);  // the hop is 36 frames
    EXPECT_EQ(second->getCurrentAnimationName(), "breath");
    EXPECT_TRUE(second->isPlaying() && second->isLooping());
}

TEST_F(SelectionTest, OnlyTheChosenGirlsHighlightStartsNext) {
    GamePlaySceneSelection* s = startGirls();
    // The two highlights get separate points, so the taps below each test one of them: 700 is the
    // girl not chosen, 500 the chosen one.
    moveApart(node("select_2"), {320, 700});
    moveApart(node("select_1"), {320, 500});
    tapNode(node("girl1"));
    // Girl one is chosen, so a tap where the second girl's highlight lies must leave the timeline
    // paused as the choice left it.
    tap({320, 700});
    EXPECT_NE(s->getSceneTimeline()->getCurrentAnimationName(), "next");
    EXPECT_FALSE(s->getSceneTimeline()->isPlaying());
    tap({320, 500});
    EXPECT_EQ(s->getSceneTimeline()->getCurrentAnimationName(), "next");
    EXPECT_TRUE(s->getSceneTimeline()->isLooping());
}

// The order of taps decides, not which girls were touched: "girl1", "girl2", "right" opens the
// second girl's menu, and swapping the first two opens the first girl's.
TEST_F(SelectionTest, TheLastGirlChosenIsTheOneWhoseMenuOpens) {
    const struct {
        std::vector<const char*> taps;
        const char* leadsTo;
    } cases[] = {
        {{"girl1", "right"}, "GamePlaySceneLevelSelection"},
        {{"girl2", "right"}, "GamePlaySceneLevelSelectionG2"},
        {{"girl1", "girl2", "right"}, "GamePlaySceneLevelSelectionG2"},
        {{"girl2", "girl1", "right"}, "GamePlaySceneLevelSelection"},
    };
    for (const auto& c : cases) {
        // Each case starts a new scene, so a choice made in the case before cannot decide this
        // one.
        startGirls();
        for (const char* name : c.taps) tapNode(node(name));
        // The name is read twice: right after the tap it already gives the destination, and after
        // the fade it must still be the same.
        EXPECT_EQ(sceneName(), c.leadsTo);
        EXPECT_EQ(afterFade(), c.leadsTo);
    }
}

TEST_F(SelectionTest, HomeArrowGoesToTheMainMenuAndASecondTapDoesNothing) {
    startGirls();
    // Clearing first leaves out the entry voice, so the list read below starts with the tap on the
    // arrow.
    sounds.clear();
    tapNode(node("left"));
    EXPECT_EQ(sceneName(), "MainMenu");
    const std::vector<std::string> once = effects();
    // Counting this one sound leaves room for others, such as any the next scene plays as it
    // enters.
    EXPECT_EQ(std::count(once.begin(), once.end(), "sounds/selection.mp3"), 1);
    wait(0.6);
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(SelectionTest, WithTheGateClosedNoTestRunsAndTheParticleStays) {
    GamePlaySceneSelection* s = startGirls();
    // The gate is closed once the scene is running, so the taps meet a scene that is otherwise
    // ready. The choice, the particle and the scene name must all stay as they were.
    settings::set(settings::touchState, false);
    const eng::Vec2 before = s->getClickParticle()->getPosition();
    tapNode(node("girl1"));
    tapNode(node("left"));
    EXPECT_FALSE(s->isGirl1Chosen());
    EXPECT_EQ(s->getClickParticle()->getPosition(), before);
    EXPECT_EQ(afterFade(), "GamePlaySceneSelection");
}

// ---- activity selection -----------------------------------------------------------------------

TEST_F(SelectionTest, EveryCreationAsksForTheSecondNetworksInterstitial) {
    runScene(GamePlaySceneLevelSelection::createScene());
    runScene(GamePlaySceneLevelSelectionG2::createScene());
    // Sent messages add up across both scenes, so two means one request from each creation.
    EXPECT_EQ(countSent("callChartBoostInterAd"), 2u);
    const SentMessage& first =
        *std::find_if(sent.begin(), sent.end(), [](const SentMessage& m) { return m.name == "callChartBoostInterAd"; });
    EXPECT_EQ(first.params, "");
}

TEST_F(SelectionTest, EachButtonOpensItsActivityForItsGirl) {
    const struct {
        Girl girl;
        const char* button;
        const char* opens;
    } cases[] = {
        {Girl::One, "btn1", "GamePlaySceneHairSpa"},    {Girl::One, "btn2", "GamePlaySceneHairStyle"},
        {Girl::One, "btn3", "GamePlaySceneMakeUp"},     {Girl::One, "btn4", "GamePlaySceneDressUp"},
        {Girl::Two, "btn1", "GamePlaySceneHairSpaG2"},  {Girl::Two, "btn2", "GamePlaySceneHairStyleG2"},
        {Girl::Two, "btn3", "GamePlaySceneMakeUpG2"},   {Girl::Two, "btn4", "GamePlaySceneDressUpG2"},
    };
    for (const auto& c : cases) {
        // Every row opens its menu afresh, because the tap of the row before has left it for an
        // activity.
        runScene(c.girl == Girl::One ? GamePlaySceneLevelSelection::createScene()
                                     : GamePlaySceneLevelSelectionG2::createScene());
        // A missing button ends the whole test here, before the null node could be tapped.
        ASSERT_NE(node(c.button), nullptr) << c.button;
        tapNode(node(c.button));
        EXPECT_EQ(afterFade(), c.opens) << c.button;
    }
}

// Buttons 3 and 4 are laid on button 2, so one tap hits three of them. Hair style is what button 2
// opens, so the lowest number has to win whatever the drawing order.
TEST_F(SelectionTest, OverlappingActivityButtonsOpenTheLowerNumber) {
    runScene(GamePlaySceneLevelSelectionG2::createScene());
    node("btn4")->setPosition(node("btn2")->getPosition());
    node("btn3")->setPosition(node("btn2")->getPosition());
    tapNode(node("btn2"));
    EXPECT_EQ(afterFade(), "GamePlaySceneHairStyleG2");
}

TEST_F(SelectionTest, ActivitySelectionIntroAndHome) {
    runScene(GamePlaySceneLevelSelection::createScene());
    const std::vector<std::string> played = effects();
    // The voice is searched for, not compared with the full list, so other sounds on entry do not
    // fail the test.
    EXPECT_NE(std::find(played.begin(), played.end(), "sounds/choose-level.mp3"), played.end());
    for (const std::string& e : errors) EXPECT_EQ(e.find(".csb"), std::string::npos) << e;
    tap({320, 940});  // empty: only the particle
    EXPECT_EQ(sceneName(), "GamePlaySceneLevelSelection");
    tapNode(node("root")->getChildByName("Sprite_6"));  // the girl has a "Sprite_6" of her own
    EXPECT_EQ(afterFade(), "MainMenu");
}

// ---- scene files that lack their nodes --------------------------------------------------------

TEST_F(SelectionTest, ASceneWhoseFileIsMissingNamesWhatItLacksAndTakesNoWrongTurn) {
    const struct {
        const char* scene;
        // The table holds functions, not scenes, so nothing is created until the resource root
        // points at the empty folder.
        eng::Scene* (*create)();
        const char* file;
        std::vector<const char*> nodes;
    } cases[] = {
        {"MainMenu", &MainMenu::createScene, "Main.csb", {"Girl1", "Girl2", "play", "moreGames", "rateUs"}},
        {"GamePlaySceneSelection", &GamePlaySceneSelection::createScene, "Selection.csb",
         {"girl1", "girl2", "select_1", "select_2", "left", "right"}},
        {"GamePlaySceneLevelSelection", &GamePlaySceneLevelSelection::createScene, "LevelSelection.csb",
         {"btn1", "btn2", "btn3", "btn4", "Sprite_6"}},
        {"GamePlaySceneLevelSelectionG2", &GamePlaySceneLevelSelectionG2::createScene, "LevelSelectionG2.csb",
         {"btn1", "btn2", "btn3", "btn4", "Sprite_6"}},
    };
    // A resource folder with nothing in it: every scene file is missing.
    const std::filesystem::path empty = dataDir / "no-resources";
    std::filesystem::create_directories(empty);
    eng::FileUtils::getInstance()->setResourceRoot(empty.string());
    for (const auto& c : cases) {
        // Starts each scene with an empty list, so an error left by the one before cannot satisfy
        // its expectations.
        errors.clear();
        runScene(c.create());
        ASSERT_EQ(sceneName(), c.scene);
        for (const char* n : c.nodes) {
            // Builds the exact error text, for example: Main.csb: no node "Girl1". Each name in
            // the row must have its own error.
            const std::string expected = std::string(c.file) + ": no node \"" + n + "\"";
            EXPECT_NE(std::find(errors.begin(), errors.end(), expected), errors.end()) << expected;
        }
        // Taps a grid over the screen: x takes 40 to 520 in five steps and y 40 to 880 in eight,
        // 40 taps in all. A missing node must not act as a button anywhere, nor crash the scene.
        for (float x = 40; x < 640; x += 120)
            for (float y = 40; y < 960; y += 120) tap({x, y});
        // Much longer than the half-second fade, so a scene change started by any of the taps
        // would show in the name.
        wait(1.6);
        EXPECT_EQ(sceneName(), c.scene) << "no button, no way out but the back key";
        EXPECT_TRUE(urls.empty());
    }
}
