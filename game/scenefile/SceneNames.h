#pragma once
// The names a scene uses, one table per scene: the scene's own code looks its nodes up, plays
// its animations and loads its files through these constants, and `salon --check-assets`
// walks the same tables (game/app/AssetManifest.cpp). A name is spelled once, in its scene's
// table, so a scene that uses a name has it checked by construction.
//
// A scene states its table next to its class, as constants and the lists made of them:
//
//     struct Names {
//         static constexpr const char* kSceneFile = "Selection.csb";
//         static constexpr const char* kLeft = "left";
//         static constexpr const char* kNext = "next";  // an animation
//         static constexpr const char* kNodes[] = {kLeft};
//         static constexpr const char* kAnimations[] = {kNext};
//         static constexpr scenefile::FileNames kFiles[] = {{kSceneFile, kNodes, kAnimations}};
//         static constexpr const char* kSounds[] = {...};
//         static constexpr scenefile::SceneNames kTable{"GamePlaySceneSelection", {}, kSounds, {},
//                                                       kFiles};
//     };
//
// then registers kTable with one line in gameAssets(). Lookups that go through
// scenefile::require(root, fileNames, path) (and ActivityScene::find) also log an error when
// `path` is missing from the file's list, so a name added to the code but not to the list
// shows in the first test that runs the scene.
#include <span>
#include <string_view>

namespace scenefile {

using NameList = std::span<const char* const>;

/// What one scene or character file must hold.
struct FileNames {
    const char* file;     ///< "Main.csb"
    NameList nodes;       ///< paths under the file's root ("girl/MainB/hairB")
    NameList animations;  ///< timeline animations played ("ani1")
};

/// Every file and name one scene uses.
struct SceneNames {
    const char* scene;   ///< the scene class's name ("MainMenu"), as reports show it
    NameList images;     ///< image files ("black.png")
    NameList sounds;     ///< sound files ("sounds/bg.mp3")
    NameList particles;  ///< particle files ("particles/click_1.plist")
    std::span<const FileNames> files;
};

/// True when `name` is one of `list`.
constexpr bool lists(NameList list, std::string_view name) {
    for (const char* entry : list)
        if (name == entry) return true;
    return false;
}

}  // namespace scenefile
