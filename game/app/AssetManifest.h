#pragma once
// Every file, node and animation name the game uses, scene by scene: what
// `salon --check-assets` verifies, so a missing name is found before a player meets it.
//
// The lists are not written here: each scene class states its names once, in its own table
// (game/scenefile/SceneNames.h), and its code looks them up through that table. gameAssets()
// lists the tables; a new scene adds one line there, `fromTable(MyScene::Names::kTable)`.
#include <string>
#include <vector>

#include "game/scenefile/SceneNames.h"

struct SceneFileNames {
    std::string file;                     ///< a scene or character file ("MainMenu.csb")
    std::vector<std::string> nodes;       ///< paths looked up under its root ("girl/MainB/hairB")
    std::vector<std::string> animations;  ///< timeline animations played
};

struct SceneAssets {
    std::string scene;                    ///< the scene class's name
    std::vector<std::string> images;      ///< image files
    std::vector<std::string> sounds;      ///< sound files
    std::vector<std::string> particles;   ///< particle files
    std::vector<SceneFileNames> sceneFiles;
};

/// A scene's name table as the check reads it.
SceneAssets fromTable(const scenefile::SceneNames& table);

/// The names of every scene of the game.
const std::vector<SceneAssets>& gameAssets();

/// Every scene and character file of the game, once each, in the order gameAssets() lists them.
std::vector<std::string> gameSceneFiles();
/// Every particle file the scenes' tables name, once each, in the same order.
std::vector<std::string> gameParticleFiles();
/// Every image and sound file the scenes' tables name, in the same order (repeats left in).
std::vector<std::string> gameImageAndSoundFiles();
