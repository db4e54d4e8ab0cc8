#include "game/app/AssetManifest.h"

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

}  // namespace

const std::vector<SceneAssets>& gameAssets() {
    static const std::vector<SceneAssets> all = {frameAssets(), splashAssets()};
    return all;
}
