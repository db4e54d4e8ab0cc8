#include "game/app/AssetManifest.h"

#include <string>

#include "game/scenes/activities/MakeUp.h"
#include "game/scenes/activities/MakeUpNames.h"

namespace {

// The base layers every scene may show: the sound button and the ad-loading overlay.
SceneAssets frameAssets() {
    SceneAssets a;
    a.scene = "frame";
    a.images = {"soundOn.png", "soundOff.png", "adLoading/bg.png", "adLoading/title.png", "adLoading/strip.png",
                "adLoading/bar.png", "black.png"};
    a.sounds = {"sounds/selection.mp3"};
    return a;
}

SceneAssets splashAssets() {
    SceneAssets a;
    a.scene = "Splash";
    a.images = {"adLoading/bg.png", "adLoading/title.png"};
    return a;
}

SceneAssets mainMenuAssets() {
    SceneAssets a;
    a.scene = "MainMenu";
    a.images = {"black.png", "soundOn.png", "soundOff.png"};
    a.sounds = {"sounds/bg.mp3", "sounds/welcome.mp3", "sounds/selection.mp3"};
    a.particles = {"particles/playHeart.plist"};
    a.sceneFiles = {{"Main.csb", {"Girl1", "Girl2", "play", "rateUs", "moreGames"}, {"title", "ani1"}},
                    {"Char_G1_Main.csb", {}, {"ani1", "Breathanim"}},
                    {"Char_G2_Mian.csb", {}, {"breath"}}};
    return a;
}

SceneAssets girlSelectionAssets() {
    SceneAssets a;
    a.scene = "GamePlaySceneSelection";
    a.images = {"black.png"};
    a.sounds = {"sounds/choose-girl.mp3", "sounds/selection.mp3"};
    a.particles = {"particles/click_1.plist"};
    a.sceneFiles = {{"Selection.csb", {"girl1", "girl2", "select_1", "select_2", "left", "right"}, {"next"}}};
    return a;
}

SceneAssets activitySelectionAssets(const char* scene, const char* file) {
    SceneAssets a;
    a.scene = scene;
    a.images = {"black.png"};
    a.sounds = {"sounds/choose-level.mp3", "sounds/selection.mp3"};
    a.particles = {"particles/click_1.plist"};
    a.sceneFiles = {{file, {"btn1", "btn2", "btn3", "btn4", "Sprite_6"}, {"ani2", "ani1"}}};
    return a;
}

// The stand-in of the activities that are not built yet.
SceneAssets comingSoonAssets() {
    SceneAssets a;
    a.scene = "ComingSoon";
    a.sceneFiles = {{"ComingSoon.csb", {"title", "message/who", "home", "next"}, {"idle"}}};
    return a;
}

// Make-up, from the names its scene code looks up.
SceneAssets makeUpAssets(const char* scene, const char* sceneFile, const char* characterFile) {
    SceneAssets a;
    a.scene = scene;
    for (int c = 0; c < makeup::kCategoryCount; ++c)
        for (int i = 0; i < MakeUp::kPageCount * MakeUp::kSlotsPerPage; ++i) {
            const std::string folder = makeup::kItemFolderPrefix + std::to_string(c) + "/";
            a.images.push_back(folder + std::to_string(i) + ".png");
            a.images.push_back(folder + "small/" + std::to_string(i) + ".png");
        }
    a.sounds = {makeup::kFlightSound, makeup::kCategorySound, makeup::kItemSound, "sounds/selection.mp3"};
    a.sounds.insert(a.sounds.end(), std::begin(makeup::kVoiceLines), std::end(makeup::kVoiceLines));
    a.particles = {makeup::kTrailParticles, makeup::kSparkleParticles};
    SceneFileNames file{sceneFile, {makeup::kGirl, makeup::kHome, makeup::kNext, makeup::kGrid, makeup::kPageUp,
                                    makeup::kPageDown},
                        {std::begin(makeup::kSceneAnimations), std::end(makeup::kSceneAnimations)}};
    file.nodes.insert(file.nodes.end(), std::begin(makeup::kCategoryButtons), std::end(makeup::kCategoryButtons));
    SceneFileNames girl{characterFile, {std::begin(makeup::kTargets), std::end(makeup::kTargets)}, {makeup::kGirlIdle}};
    a.sceneFiles = {file, girl};
    return a;
}

}  // namespace

const std::vector<SceneAssets>& gameAssets() {
    static const std::vector<SceneAssets> all = {
        frameAssets(),
        splashAssets(),
        mainMenuAssets(),
        girlSelectionAssets(),
        activitySelectionAssets("GamePlaySceneLevelSelection", "LevelSelection.csb"),
        activitySelectionAssets("GamePlaySceneLevelSelectionG2", "LevelSelectionG2.csb"),
        comingSoonAssets(),
        makeUpAssets("GamePlaySceneMakeUp", makeup::kSceneFileG1, makeup::kCharacterFileG1),
        makeUpAssets("GamePlaySceneMakeUpG2", makeup::kSceneFileG2, makeup::kCharacterFileG2),
    };
    return all;
}
