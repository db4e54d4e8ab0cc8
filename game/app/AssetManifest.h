#pragma once
// Every file, node and animation name the game's scenes use, scene by scene: what
// `salon --check-assets` verifies, so a missing name is found before a player meets it.
#include <string>
#include <vector>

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

/// The names of every scene of the game.
const std::vector<SceneAssets>& gameAssets();
