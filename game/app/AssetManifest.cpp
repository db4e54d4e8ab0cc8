#include "game/app/AssetManifest.h"

#include "game/scenes/activities/HairSpaNames.h"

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

SceneAssets hairSpaAssets(int girl) {
    using namespace hairspa;
    SceneAssets a;
    a.scene = kClassNames[girl];
    a.images = {"black.png"};
    a.sounds.assign(std::begin(kSounds), std::end(kSounds));
    a.sounds.push_back("sounds/selection.mp3");
    a.particles.assign(std::begin(kParticles), std::end(kParticles));
    a.sceneFiles = {{kSceneFiles[girl], {std::begin(kNodes), std::end(kNodes)},
                     {std::begin(kAnimations), std::end(kAnimations)}},
                    {kCharacterFiles[girl], {}, {kGirlIdle}}};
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
        hairSpaAssets(0),
        hairSpaAssets(1),
    };
    return all;
}
