#include "game/app/AssetManifest.h"

#include <string>

#include "game/scenes/activities/HairStyle.h"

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

// Both girls' hair style: every name comes from the scene's own table.
SceneAssets hairStyleAssets(const char* scene, const char* file, const char* character, const char* popup) {
    using N = HairStyleNames;
    SceneAssets a;
    a.scene = scene;
    a.images = {"black.png"};
    const std::string styles = std::string(N::styleFolderPrefix) + "0/";
    for (int i = 0; i < HairStyle::kStylePages * HairStyle::kStylesPerPage; ++i) {
        a.images.push_back(styles + std::to_string(i) + ".png");
        a.images.push_back(styles + "small/" + std::to_string(i) + ".png");
    }
    a.sounds = {N::startSound, N::rubSound,    N::completionSound, N::veryGoodSound,
                N::pickerSound, N::landedSound, "applyItem.mp3"};
    for (int i = 0; i < HairStyle::kVoiceLines; ++i) a.sounds.push_back(N::voiceFolder + std::to_string(i) + ".mp3");
    a.particles = {N::trail, N::click, N::sparkle, N::done};
    const std::string hair = N::hairFolder;
    const std::string buttons = std::string(popup) + N::popupButtonFolder;
    SceneFileNames names{file,
                         {N::girl, hair + N::straightHair, hair + N::hair, N::dryArea, N::dryTool, N::scissors,
                          N::straightener, N::styleButton, N::home, N::next, popup, buttons + N::later,
                          buttons + N::rate, buttons + N::cross, N::grid, N::pageUp, N::pageDown},
                         {}};
    for (const char* layer : N::wetLayers) names.nodes.push_back(hair + layer);
    for (const char* animation : N::sceneAnimations) names.animations.push_back(animation);
    a.sceneFiles = {names, {character, {}, {N::girlIdle}}};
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
        hairStyleAssets("GamePlaySceneHairStyle", "HairStyle.csb", "Char_g1HairStyle.csb", HairStyleNames::popupGirl1),
        hairStyleAssets("GamePlaySceneHairStyleG2", "HairStyleG2.csb", "Char_g2HairStyle.csb",
                        HairStyleNames::popupGirl2),
    };
    return all;
}
