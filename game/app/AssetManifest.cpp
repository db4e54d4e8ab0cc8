/*
 * Turns the scenes' constant name tables into lists that own their strings, then flattens those
 * into the plain file lists the launch code hands to the read-ahead. gameAssets() builds the full
 * list at its first call and keeps it; the three functions after it walk that list in order and
 * return fresh vectors. The table order therefore sets the order of their results.
 */
#include "game/app/AssetManifest.h"

#include <algorithm>

#include "game/frame/ParentalGate.h"
#include "game/frame/loadAd.h"
#include "game/promotion/exitMenu.h"
#include "game/promotion/mainAd.h"
#include "game/scenes/activities/ActivityScene.h"
#include "game/scenes/activities/CarriedLook.h"
#include "game/scenes/activities/DressUp.h"
#include "game/scenes/activities/HairSpaNames.h"
#include "game/scenes/activities/HairStyle.h"
#include "game/scenes/activities/MakeUp.h"
#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"
#include "game/scenes/navigation/MainMenu.h"

namespace {
std::vector<std::string> strings(scenefile::NameList names) { return {names.begin(), names.end()}; }
}  // namespace

// Each name is copied, so the result does not depend on the table's storage and a caller may
// append to it, as dressUpAssets() does.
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

namespace {
// Dress-up's table, and the item images it builds from its folder prefix.
SceneAssets dressUpAssets(const scenefile::SceneNames& table) {
    // The table's own images come first and the built item paths follow.
    SceneAssets a = fromTable(table);
    for (int c = 0; c < DressUp::kCategories; ++c)
        for (int i = 0; i < DressUp::kPages * DressUp::kSlotsPerPage; ++i) {
            // Categories and items count from 0, and an item's number runs on across the pages
            // instead of restarting on each. Category 0, item 3 gives the prefix followed by
            // "0/3.png" and "0/small/3.png", so both pictures are listed for every slot.
            const std::string folder = DressUp::Names::kItemFolderPrefix + std::to_string(c) + "/";
            a.images.push_back(folder + std::to_string(i) + ".png");
            a.images.push_back(folder + "small/" + std::to_string(i) + ".png");
        }
    return a;
}
}  // namespace

const std::vector<SceneAssets>& gameAssets() {
    // Built once, on the first call, and safe if two threads make that call together. The returned
    // reference stays good until the process exits.
    static const std::vector<SceneAssets> all = {
        // The layers every scene may show: the sound button, the ad-loading overlay (also the
        // splash's picture), the template's top band and leaving sound, the exit dialog.
        fromTable(Music::Names::kTable),
        fromTable(loadAd::Names::kTable),
        fromTable(ActivityScene::Names::kTable),
        fromTable(exitMenu::Names::kTable),
        fromTable(ParentalGate::Names::kTable),
        // What the later activities put on a girl from the run's look.
        fromTable(carriedlook::Names::kTable),
        // The scenes.
        fromTable(MainMenu::Names::kTable),
        fromTable(mainAd::Names::kTable),
        fromTable(GamePlaySceneSelection::Names::kTable),
        fromTable(ActivitySelection::Names::kGirl1Table),
        fromTable(ActivitySelection::Names::kGirl2Table),
        fromTable(hairspa::kGirl1Table),
        fromTable(hairspa::kGirl2Table),
        fromTable(HairStyle::Names::kGirl1Table),
        fromTable(HairStyle::Names::kGirl2Table),
        fromTable(MakeUp::Names::kGirl1Table),
        fromTable(MakeUp::Names::kGirl2Table),
        dressUpAssets(DressUp::Names::kGirl1Table),
        dressUpAssets(DressUp::Names::kGirl2Table),
    };
    return all;
}

// The search through the result keeps the first mention and drops later ones: tables naming A, B,
// A give A, B. Without it, a file shared by two tables would be listed twice.
std::vector<std::string> gameSceneFiles() {
    std::vector<std::string> files;
    for (const SceneAssets& scene : gameAssets())
        for (const SceneFileNames& names : scene.sceneFiles)
            if (std::find(files.begin(), files.end(), names.file) == files.end()) files.push_back(names.file);
    return files;
}

std::vector<std::string> gameParticleFiles() {
    std::vector<std::string> files;
    for (const SceneAssets& scene : gameAssets())
        for (const std::string& file : scene.particles)
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    return files;
}

// No search for repeats here; within one table the images come before the sounds.
std::vector<std::string> gameImageAndSoundFiles() {
    std::vector<std::string> files;
    for (const SceneAssets& scene : gameAssets()) {
        files.insert(files.end(), scene.images.begin(), scene.images.end());
        files.insert(files.end(), scene.sounds.begin(), scene.sounds.end());
    }
    return files;
}
