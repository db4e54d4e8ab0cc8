#include "game/app/AssetManifest.h"

#include "game/frame/loadAd.h"
#include "game/promotion/exitMenu.h"
#include "game/scenes/activities/ActivityScene.h"
#include "game/scenes/activities/ComingSoon.h"
#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"
#include "game/scenes/navigation/MainMenu.h"

namespace {
std::vector<std::string> strings(scenefile::NameList names) { return {names.begin(), names.end()}; }
}  // namespace

SceneAssets fromTable(const scenefile::SceneNames& table) {
    SceneAssets a;
    a.scene = table.scene;
    a.images = strings(table.images);
    a.sounds = strings(table.sounds);
    a.particles = strings(table.particles);
    for (const scenefile::FileNames& file : table.files)
        a.sceneFiles.push_back({file.file, strings(file.nodes), strings(file.animations)});
    return a;
}

const std::vector<SceneAssets>& gameAssets() {
    static const std::vector<SceneAssets> all = {
        // The layers every scene may show: the sound button, the ad-loading overlay (also the
        // splash's picture), the template's top band and leaving sound, the exit dialog.
        fromTable(Music::Names::kTable),
        fromTable(loadAd::Names::kTable),
        fromTable(ActivityScene::Names::kTable),
        fromTable(exitMenu::Names::kTable),
        // The scenes.
        fromTable(MainMenu::Names::kTable),
        fromTable(GamePlaySceneSelection::Names::kTable),
        fromTable(ActivitySelection::Names::kGirl1Table),
        fromTable(ActivitySelection::Names::kGirl2Table),
        fromTable(ComingSoon::Names::kTable),
    };
    return all;
}
