// The order of what the selection scenes do as they come and go: the activity menu asks for
// its interstitial before it shows the banner, and the girl selection's home arrow stops the
// scene's running actions and sounds before its own leaving sound.
#include <algorithm>

#include "GameTest.h"
#include "engine/action/Action.h"
#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"

using namespace salon_test;

namespace {

size_t firstIndexOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

TEST_F(GameTest, TheActivityMenuAsksForItsInterstitialBeforeItShowsTheBanner) {
    // A banner is known, so fitting the scene under it sends "showAd".
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 100);
    using Maker = eng::Scene* (*)();
    for (Maker make : {Maker{&GamePlaySceneLevelSelection::createScene}, Maker{&GamePlaySceneLevelSelectionG2::createScene}}) {
        sent.clear();
        runScene(make());
        const std::vector<std::string> names = sentNames();
        const size_t interstitial = firstIndexOf(names, "callChartBoostInterAd");
        const size_t showAd = firstIndexOf(names, "showAd");
        ASSERT_LT(interstitial, names.size()) << sceneName();
        ASSERT_LT(showAd, names.size()) << sceneName();
        EXPECT_LT(interstitial, showAd) << sceneName();
    }
}

TEST_F(GameTest, TheGirlSelectionsHomeArrowStopsItsActionsAndSoundsFirst) {
    runScene(GamePlaySceneSelection::createScene());
    auto* scene = sceneLayer<GamePlaySceneSelection>();
    ASSERT_NE(scene, nullptr);
    bool late = false;
    scene->runAction(eng::Sequence::create({eng::DelayTime::create(0.3), eng::CallFunc::create([&late] { late = true; })}));
    scene->playEffect("sounds/choose-girl.mp3", true);  // a sound still going when home is tapped
    sounds.clear();

    tapNode(node("left"));
    wait(1);
    EXPECT_EQ(sceneName(), "MainMenu");
    EXPECT_FALSE(late) << "the scene's actions stopped as it left";
    std::vector<std::string> heard;
    for (const eng::AudioEvent& e : sounds) {
        if (e.kind == eng::AudioEvent::Kind::StopAllEffects) heard.push_back("stop all");
        if (e.kind == eng::AudioEvent::Kind::Effect) heard.push_back(e.file);
    }
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "stop all");
    EXPECT_EQ(heard[1], "sounds/selection.mp3");
}
