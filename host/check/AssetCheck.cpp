/*
 * Walks the game's asset manifest scene by scene and tries each name against the real engine
 * loaders, with no window loop or frame running. Plain files are tested first, then scene files
 * with the nodes and animations expected in them, and last the textures that those loads left in
 * the shared cache. Two lambdas print and count the findings, and the two totals decide the exit
 * status. Around many engine calls the log hook is swapped for one that captures lines, and it
 * must be put back before the captured locals go out of scope.
 */
#include "host/check/AssetCheck.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/anim/SceneReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/services/FileUtils.h"
#include "game/app/AssetManifest.h"
#include "game/app/SearchPaths.h"

namespace host {

int checkAssets(const std::string& resourceDir) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(resourceDir);
    for (const char* p : kGameSearchPaths) files->addSearchPath(p);
    eng::Director::getInstance()->setOpenGLView(eng::GLView::create("check"));

    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    // checked counts tests, not distinct files: an image listed by two scenes is counted for both,
    // and decoding its texture adds one more.
    int missing = 0, damaged = 0, checked = 0;
    auto report = [&](const std::string& scene, const std::string& what) {
        std::printf("missing in %s: %s\n", scene.c_str(), what.c_str());
        ++missing;
    };
    auto reportDamage = [&](const std::string& scene, const std::string& what, const std::string& why) {
        std::printf("damaged in %s: %s: %s\n", scene.c_str(), what.c_str(), why.c_str());
        ++damaged;
    };
    // An image counts only once its every pixel has been decoded: a header can be whole while
    // the data after it is cut off or garbled. The engine's own error line says what is wrong.
    auto decodeNewTextures = [&](const std::string& scene) {
        // The cache is shared by the scenes, so this loop meets earlier textures again and skips
        // those already decoded. A damaged image is reported under the scene being checked when
        // its decoding is tried.
        for (eng::Texture2D* texture : textures->textures()) {
            if (texture->isDecoded()) continue;
            ++checked;
            // This text stands only if the decoder fails without logging; otherwise the last line
            // it logs replaces it.
            std::string why = "cannot be decoded";
            eng::LogHook previous = eng::setLogHook([&why](eng::LogLevel, const std::string& line) { why = line; });
            const bool decoded = texture->decode();
            eng::setLogHook(previous);
            texture->releasePixels();
            if (!decoded) reportDamage(scene, "image " + texture->getPath(), why);
        }
    };
    for (const SceneAssets& scene : gameAssets()) {
        for (const std::string& image : scene.images) {
            ++checked;
            // An absent image stops here, so it is counted as missing and not a second time as
            // damaged.
            if (files->fullPathForFilename(image).empty()) {
                report(scene.scene, "image " + image);
                continue;
            }
            std::string why = "not a readable PNG";
            eng::LogHook previous = eng::setLogHook([&why](eng::LogLevel, const std::string& line) { why = line; });
            const bool loaded = textures->addImage(image) != nullptr;
            eng::setLogHook(previous);
            if (!loaded) reportDamage(scene.scene, "image " + image, why);
        }
        for (const std::string& sound : scene.sounds) {
            ++checked;
            // Sounds are only looked up, never opened or decoded.
            if (!files->isFileExist(sound)) report(scene.scene, "sound " + sound);
        }
        for (const std::string& particles : scene.particles) {
            ++checked;
            // The system is created only when the file exists. A file that exists but yields an
            // error is still counted as missing, not as damaged.
            if (!files->isFileExist(particles) || !eng::ParticleSystem::create(particles)->getError().empty())
                report(scene.scene, "particles " + particles);
        }
        for (const SceneFileNames& sf : scene.sceneFiles) {
            ++checked;
            // An image the file names that is refused as a texture (too large) fails the load;
            // the texture's own line says which image and why.
            std::string refusedImage;
            std::vector<std::pair<eng::LogLevel, std::string>> otherLines;
            eng::LogHook previous = eng::setLogHook([&](eng::LogLevel level, const std::string& line) {
                // rfind with position 0 matches only at the start of the line. The first such line
                // is kept as the cause; the others are held back and logged once the previous hook
                // is in place again.
                if (refusedImage.empty() && line.rfind("texture \"", 0) == 0) refusedImage = line;
                else otherLines.emplace_back(level, line);
            });
            eng::SceneFile loaded = eng::SceneReader::load(sf.file);
            eng::setLogHook(previous);
            for (const auto& [level, line] : otherLines) eng::logText(level, line);
            if (!loaded.ok()) {
                if (!refusedImage.empty()) reportDamage(scene.scene, "an image of scene file " + sf.file, refusedImage);
                else report(scene.scene, "scene file " + sf.file + " (" + loaded.error + ")");
                // Without a loaded file there is no root or timeline to search, so its node and
                // animation names are neither tested nor counted.
                continue;
            }
            for (const std::string& node : sf.nodes) {
                ++checked;
                // Lookups that fail log an error of their own; the report says it once, plainly.
                eng::LogHook previous = eng::setLogHook([](eng::LogLevel, const std::string&) {});
                const bool found = loaded.root->findPath(node) != nullptr;
                eng::setLogHook(previous);
                if (!found) report(scene.scene, "node " + node + " in " + sf.file);
            }
            for (const std::string& animation : sf.animations) {
                ++checked;
                if (!loaded.timeline->hasAnimation(animation)) report(scene.scene, "animation " + animation + " in " + sf.file);
            }
        }
        // This comes after the scene's other loads so that textures pulled in by its scene files
        // are decoded too, not just the images it lists.
        decodeNewTextures(scene.scene);
    }
    eng::Director::getInstance()->reset();
    std::printf("checked %d names under %s: %d missing, %d damaged\n", checked, resourceDir.c_str(), missing, damaged);
    return missing == 0 && damaged == 0 ? 0 : 1;
}

}  // namespace host
