// Launch: the policy defaults, the banner request, and the road policy → splash → main menu.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameTest.h"
#include "engine/anim/SceneReader.h"
#include "game/app/AssetManifest.h"

using namespace salon_test;

namespace {

/// A store left by an earlier run in the worst state for a new launch.
void leaveStaleSettings() {
    settings::set(settings::touchState, false);
    settings::set(settings::soundState, false);
    settings::set(settings::effectState, false);
    settings::set(settings::scaleY, true);
    settings::set(settings::adData, 77);
    settings::set(settings::bannerAllowed, true);
    settings::set(settings::isAdLoaded, true);
    settings::set(settings::useCase, 9);
    settings::set(settings::rulesMetaResponce, "1;2;3");
    settings::set(settings::downloadExitImageComplete, true);
    settings::set(settings::isOnMain, true);
}

}  // namespace

TEST_F(GameTest, LaunchWritesDefaultsAsksForABannerAndRunsThePolicy) {
    leaveStaleSettings();
    std::vector<std::string> platformLines;
    eng::Platform::get().addPlatformLogObserver(
        [&](const std::string& tag, eng::LogLevel, const std::string& text) { platformLines.push_back(tag + ":" + text); });
    ASSERT_TRUE(launch());

    EXPECT_EQ(platformLines, (std::vector<std::string>{std::string("main:") + kAppInitHookName}));
    EXPECT_EQ(sceneName(), "Policy");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().json, R"({"calling_method_name":"loadAdMobBanner"})");
    EXPECT_EQ(sent.size(), 1u);

    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_TRUE(settings::get(settings::soundState));
    EXPECT_TRUE(settings::get(settings::effectState));
    EXPECT_TRUE(settings::get(settings::firstStart));
    EXPECT_FALSE(settings::get(settings::scaleY));
    EXPECT_EQ(settings::get(settings::adData), 0);
    EXPECT_FALSE(settings::get(settings::bannerAllowed));
    EXPECT_FALSE(settings::get(settings::isAdLoaded));
    EXPECT_EQ(settings::get(settings::useCase), 2);
    EXPECT_EQ(settings::get(settings::load), 5);
    EXPECT_EQ(settings::get(settings::show), 1);
    EXPECT_TRUE(settings::get(settings::isOnMain)) << "not a launch default: keeps the previous run's value";

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(visible, (eng::Size{640, 960}));
    EXPECT_DOUBLE_EQ(eng::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(eng::Director::getInstance()->isDisplayStats());
}

TEST_F(GameTest, PolicyHandsOverAfterPointFourSecondsAndSplashAfterThree) {
    ASSERT_TRUE(launch());
    frames(23);
    EXPECT_EQ(sceneName(), "Policy");
    frames(1);  // 0.4 s: the fade to the splash starts, and the splash enters with it
    EXPECT_EQ(sceneName(), "Splash");
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());

    // The splash clears the promotion state when it is made.
    EXPECT_EQ(settings::get(settings::rulesMetaResponce), "NULL");
    EXPECT_EQ(settings::get(settings::rulesExitMetaResponce), "NULL");
    EXPECT_EQ(settings::get(settings::adImagePath), "NULL");
    EXPECT_EQ(settings::get(settings::newImagePath), "NULL");
    EXPECT_EQ(settings::get(settings::exitImagePath), "NULL");
    EXPECT_FALSE(settings::get(settings::downloadAdImageComplete));
    EXPECT_FALSE(settings::get(settings::downloadThumbImageComplete));
    EXPECT_FALSE(settings::get(settings::downloadExitImageComplete));
    EXPECT_FALSE(settings::get(settings::touchState)) << "the splash's loading display closes the gate";

    frames(179);
    EXPECT_EQ(sceneName(), "Splash");
    frames(1);  // 3.0 s after the splash entered, counted from the start of its fade-in
    EXPECT_EQ(sceneName(), "MainMenu");
    EXPECT_TRUE(settings::get(settings::touchState)) << "the next scene's construction opens the gate";
    for (const char* line : {"splash entry here  splash entry here....1", "splash entry here  splash entry here....2"})
        EXPECT_NE(std::find(logs.begin(), logs.end(), line), logs.end()) << line;
}

TEST_F(GameTest, SplashShowsTheLoadingPictureTurnedToPortrait) {
    ASSERT_TRUE(launch());
    frames(24);
    eng::Node* layer = sceneLayer<eng::Node>();
    ASSERT_NE(layer, nullptr);
    int overlayNodes = 0;
    for (eng::Node* child : layer->getChildren()) {
        if (child->getLocalZOrder() != 30) continue;
        ++overlayNodes;
        if (child->getPosition() == eng::Vec2{320, 480}) EXPECT_FLOAT_EQ(child->getRotation(), 90);
        else EXPECT_NEAR(child->getPositionY(), 604.8f, 1e-3);
    }
    EXPECT_EQ(overlayNodes, 2);
}

TEST_F(GameTest, BackgroundAndForegroundResumeTheSameSceneWithoutJumping) {
    ASSERT_TRUE(launch());
    frames(12);
    background();
    // The settings are on disk the moment the app is in the background.
    std::ifstream file(dataDir / eng::UserDefault::kFileName);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("touchState"), std::string::npos);

    for (int i = 0; i < 10; ++i) eng::Director::getInstance()->mainLoop(1.0);  // the loop is stopped
    foreground();
    eng::Director::getInstance()->mainLoop(20.0);  // the first step after a restart is clamped
    EXPECT_EQ(sceneName(), "Policy");
    frames(10);
    EXPECT_EQ(sceneName(), "Policy");
    frames(1);
    EXPECT_EQ(sceneName(), "Splash") << "0.4 s of game time in all, the background not counted";
}

TEST_F(GameTest, ATapDuringPolicyAndSplashDoesNothing) {
    ASSERT_TRUE(launch());
    for (int i = 0; i < 60; ++i) tap({320, 480});
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(sceneName(), "Splash");
}

// The policy and splash screens use no scene file: behind them every scene file of the game
// (those the scenes name and those they include) is parsed, so no scene's first build parses.
TEST_F(GameTest, LaunchParsesEverySceneFileAheadOfItsScene) {
    size_t sceneFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SALON_SOURCE_DIR) + "/resources/scenes"))
        sceneFiles += entry.path().extension() == ".csb";
    ASSERT_GT(sceneFiles, 0u);
    ASSERT_TRUE(launch());
    // Only a guard against a thread that never finishes; nothing here measures how long it takes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (eng::SceneReader::cacheStats().files < sceneFiles && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(eng::SceneReader::cacheStats().files, sceneFiles);

    const long long parses = eng::SceneReader::cacheStats().parses;
    wait(4.5);
    ASSERT_EQ(sceneName(), "MainMenu");
    EXPECT_EQ(eng::SceneReader::cacheStats().parses, parses) << "the main menu and its girls were parsed ahead";
    for (const std::string& file : gameSceneFiles()) EXPECT_TRUE(eng::SceneReader::load(file).ok()) << file;
    EXPECT_EQ(eng::SceneReader::cacheStats().parses, parses);
}
