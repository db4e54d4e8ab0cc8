// The main menu: its entering sequence, "play", the store pages, overlapping buttons, the heart
// trail, and the promotion panel's flag that silences it.
#include <algorithm>

#include "GameTest.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "game/scenes/navigation/MainMenu.h"

using namespace salon_test;

namespace {

class MainMenuTest : public GameTest {
protected:
    // Sound is switched on before the scene is created because the music starts while the scene is
    // entering. A test that needs sound off has to run the scene itself. Call this again for a
    // fresh menu, and use the new pointer from then on.
    MainMenu* start() {
        settings::set(settings::soundState, true);
        runScene(MainMenu::createScene());  // first scene: entered and finished at once
        return sceneLayer<MainMenu>();
    }
    // Counts exact file names, so other effects played in between do not matter. The list is held
    // in a local so that begin and end belong to the same vector.
    size_t countEffect(const std::string& file) const {
        const std::vector<std::string> all = effects();
        return static_cast<size_t>(std::count(all.begin(), all.end(), file));
    }
};

}  // namespace

TEST_F(MainMenuTest, EnteringStartsMusicHidesTheBannerAndPlaysTheGirlsInTurn) {
    MainMenu* menu = start();
    ASSERT_NE(menu, nullptr);
    // Only errors that mention a .csb file fail the test; others are let through.
    for (const std::string& e : errors) EXPECT_EQ(e.find(".csb"), std::string::npos) << e;
    EXPECT_TRUE(eng::Director::getInstance()->getRunningScene()->hasPhysicsWorld());
    const bool music = std::any_of(sounds.begin(), sounds.end(), [](const eng::AudioEvent& e) {
        return e.kind == eng::AudioEvent::Kind::Music && e.file == "sounds/bg.mp3" && e.loop;
    });
    EXPECT_TRUE(music);
    // The whole list is compared, so a second effect, or the welcome played twice, would fail
    // here.
    EXPECT_EQ(effects(), (std::vector<std::string>{"sounds/welcome.mp3"}));
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"hideAd"}));
    EXPECT_TRUE(settings::get(settings::bannerAllowed));
    EXPECT_FALSE(settings::get(settings::isAdShowing));
    EXPECT_TRUE(settings::get(settings::isOnMain));
    EXPECT_FLOAT_EQ(menu->getScaleY(), 1.0f);
    ASSERT_NE(menu->getSoundItem(), nullptr);
    EXPECT_FALSE(menu->getHeartTrail()->isActive());

    const eng::Timeline* scene = menu->getSceneTimeline();
    const eng::Timeline* girl1 = menu->getGirl1Timeline();
    const eng::Timeline* girl2 = menu->getGirl2Timeline();
    ASSERT_TRUE(girl1 && girl2);
    // runScene has already run one frame, so 88 more make 89, and 89 / 60 = 1.483 s. The next
    // frame is the 90th, at 1.5 s, which pins the start to a single frame.
    frames(88);  // 1.483 s after the fade-in ended
    EXPECT_FALSE(scene->isPlaying());
    EXPECT_FALSE(girl1->isPlaying());
    frames(1);  // 1.5 s
    EXPECT_EQ(girl1->getCurrentAnimationName(), "ani1");
    EXPECT_TRUE(girl1->isLooping());
    EXPECT_EQ(scene->getCurrentAnimationName(), "title");
    EXPECT_FALSE(scene->isLooping());
    EXPECT_FALSE(girl2->isPlaying());
    // 90 + 39 = 129 frames, or 2.15 s, is the last frame of "title". Frame 130 hands over to the
    // looping animations, so "title" holds for 40 frames.
    frames(39);  // 2.15 s
    EXPECT_EQ(scene->getCurrentAnimationName(), "title");
    frames(1);  // 2.1666 s
    EXPECT_EQ(scene->getCurrentAnimationName(), "ani1");
    EXPECT_TRUE(scene->isLooping());
    EXPECT_EQ(girl1->getCurrentAnimationName(), "Breathanim");
    EXPECT_EQ(girl2->getCurrentAnimationName(), "breath");
    EXPECT_TRUE(girl2->isLooping());
}

TEST_F(MainMenuTest, SoundOffStartsNoMusic) {
    // start() is not used here because it would turn the sound back on.
    settings::set(settings::soundState, false);
    runScene(MainMenu::createScene());
    EXPECT_TRUE(std::none_of(sounds.begin(), sounds.end(),
                             [](const eng::AudioEvent& e) { return e.kind == eng::AudioEvent::Kind::Music; }));
}

TEST_F(MainMenuTest, PlayTwiceQuicklyStartsOneTransitionToTheGirlSelection) {
    start();
    wait(2.5);
    sounds.clear();
    tapNode(node("play"));
    EXPECT_FALSE(settings::get(settings::touchState));
    tapNode(node("play"));
    EXPECT_EQ(countEffect("sounds/selection.mp3"), 1u) << "the first tap removed every listener";
    frames(54);  // 1.0 s after the first tap, counting the four frames of the two taps
    EXPECT_EQ(sceneName(), "MainMenu");
    // The scene must change within these two frames, so both an early and a late start of the
    // transition are caught.
    frames(2);
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");
    // The running scene already has the new name while the transition is still going, so the name
    // alone does not show that it has ended.
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
    wait(0.5);
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");
    EXPECT_TRUE(settings::get(settings::touchState)) << "the new scene opens the gate";
}

TEST_F(MainMenuTest, StoreButtonsOpenTheirConfiguredPagesAndTheMenuStays) {
    struct Case {
        const char* button;
        settings::StringKey key;
        const char* configured;  // null: the default
        std::string opened;      // "" : nothing
    };
    const Case cases[] = {
        {"rateUs", settings::ownStoreId, nullptr, "market://details?id=com.salon.makeover"},
        {"rateUs", settings::ownStoreId, "org.other.build", "market://details?id=org.other.build"},
        {"rateUs", settings::ownStoreId, "https://example.org/salon", ""},
        {"moreGames", settings::moreGamesUrl, nullptr, settings::moreGamesUrl.fallback},
        {"moreGames", settings::moreGamesUrl, "market://details?id=org.maker.games", "market://details?id=org.maker.games"},
        {"moreGames", settings::moreGamesUrl, "javascript:alert(1)", ""},
    };
    for (const Case& c : cases) {
        if (c.configured) settings::set(c.key, c.configured);
        start();
        urls.clear();
        // Cleared after start(), or the welcome effect would still be in the list compared below.
        sounds.clear();
        tapNode(node(c.button));
        // An empty string needs its own branch: a vector holding "" has one element and would not
        // equal an empty list.
        EXPECT_EQ(urls, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened})
            << c.button << " " << (c.configured ? c.configured : "(default)");
        // The tap sound is expected even in the rows where no page opens.
        EXPECT_EQ(effects(), (std::vector<std::string>{"sounds/selection.mp3"})) << c.button;
        // Longer than the second or so that "play" takes to change the scene, so an unwanted
        // transition would show.
        wait(2);
        EXPECT_EQ(sceneName(), "MainMenu") << c.button;
        EXPECT_TRUE(settings::get(settings::touchState));
    }
}

TEST_F(MainMenuTest, OverlappingButtonsActInTheOrderRateMoreGamesPlay) {
    start();
    const eng::Vec2 spot = node("play")->getPosition();
    node("rateUs")->setPosition(spot);
    node("moreGames")->setPosition(spot);
    tap(spot);
    // One tap reaches all three buttons. The vector comparison checks the order of the two links;
    // "play" opens no link and shows itself by the scene change below.
    EXPECT_EQ(urls, (std::vector<std::string>{"market://details?id=com.salon.makeover", settings::moreGamesUrl.fallback}));
    wait(1.1);
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");
}

TEST_F(MainMenuTest, TheHeartTrailFollowsTheFingerAndStops) {
    MainMenu* menu = start();
    const eng::ParticleSystem* trail = menu->getHeartTrail();
    touchDown({320, 600});
    EXPECT_TRUE(trail->isActive());
    EXPECT_EQ(trail->getPosition(), (eng::Vec2{320, 600}));
    frames(2);
    touchMove({350, 650});
    // The trail sits exactly on the touch point, with no easing towards it.
    EXPECT_EQ(trail->getPosition(), (eng::Vec2{350, 650}));
    touchUp({350, 650});
    EXPECT_FALSE(trail->isActive());
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(MainMenuTest, NothingAnswersWhileThePanelShowsOrTheGateIsClosed) {
    for (bool panel : {true, false}) {
        MainMenu* menu = start();
        // Set after start(), since entering the menu leaves isAdShowing false. For the same reason
        // the second pass tests the closed gate alone, without the flag from the first.
        if (panel) settings::set(settings::isAdShowing, true);
        else settings::set(settings::touchState, false);
        sounds.clear();
        for (const char* button : {"rateUs", "moreGames", "play"}) tapNode(node(button));
        EXPECT_FALSE(menu->getHeartTrail()->isActive());
        EXPECT_TRUE(urls.empty());
        EXPECT_TRUE(effects().empty());
        // Outlasts the delay of about 1 s before "play" changes the scene, so a tap that got
        // through would be seen.
        wait(1.6);
        EXPECT_EQ(sceneName(), "MainMenu");
    }
}
