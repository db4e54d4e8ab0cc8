#include "game/app/AssetManifest.h"

#include "game/scenes/activities/DressUp.h"
#include "game/scenes/activities/DressUpGirls.h"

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

// Dress-up of one girl, from the names the scene itself looks up.
SceneAssets dressUpAssets(Girl girl) {
    using N = DressUpNames;
    const dressup::GirlRow& row = dressup::rowOf(girl);
    SceneAssets a;
    a.scene = row.values.className;
    a.images = {"black.png"};
    for (int c = 0; c < DressUp::kCategories; ++c)
        for (int i = 0; i < DressUp::kPages * DressUp::kSlotsPerPage; ++i) {
            const std::string folder = N::kItemFolderPrefix + std::to_string(c) + "/";
            a.images.push_back(folder + std::to_string(i) + ".png");
            a.images.push_back(folder + "small/" + std::to_string(i) + ".png");
        }
    a.sounds = {"selection.mp3", "selectitem.mp3", "sounds/selection.mp3", N::kCameraSound, N::kCameraDoneSound};
    for (int n = 0; n < DressUp::kLandingLines; ++n) a.sounds.push_back(N::kLandingLinePrefix + std::to_string(n) + ".mp3");
    for (const char* line : row.categoryLines)
        if (line) a.sounds.push_back(line);
    a.particles = {N::kTrailFile, N::kSparkleFile, N::kCheerFile, N::kBurstFile};
    SceneFileNames scene{row.values.sceneFile,
                         {N::kGirl, N::kHomeButton, N::kCameraButton, N::kHomeImage, N::kCameraImage, N::kRatePopup,
                          N::kLaterButton, N::kRateButton, N::kCloseButton, N::kGrid, N::kPageUp, N::kPageDown},
                         {N::kSceneAnimation}};
    scene.nodes.insert(scene.nodes.end(), N::kCategoryButtons.begin(), N::kCategoryButtons.end());
    SceneFileNames character{row.values.characterFile, {N::kTargets.begin(), N::kTargets.end()}, {N::kGirlAnimation}};
    a.sceneFiles = {scene, character};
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
        dressUpAssets(Girl::One),
        dressUpAssets(Girl::Two),
    };
    return all;
}
