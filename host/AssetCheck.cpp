/*
 * Checks that every asset name in the game's manifest leads to something usable, and prints each
 * one that does not. Images, sounds and particles are tried scene by scene through the game's own
 * search paths; scene files are loaded so that their nodes and animations can be looked up by
 * name. The result is 0 when nothing is missing and 1 otherwise, ready to serve as an exit code.
 */
#include "host/AssetCheck.h"

#include <cstdio>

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

    int missing = 0, checked = 0;
    auto report = [&](const std::string& scene, const std::string& what) {
        std::printf("missing in %s: %s\n", scene.c_str(), what.c_str());
        ++missing;
    };
    for (const SceneAssets& scene : gameAssets()) {
        for (const std::string& image : scene.images) {
            ++checked;
            int w = 0, h = 0;
            const std::string path = files->fullPathForFilename(image);
            // A file that is found but whose PNG size cannot be read counts as missing too.
            if (path.empty() || !eng::readPngSize(path, w, h)) report(scene.scene, "image " + image);
        }
        for (const std::string& sound : scene.sounds) {
            ++checked;
            if (!files->isFileExist(sound)) report(scene.scene, "sound " + sound);
        }
        for (const std::string& particles : scene.particles) {
            ++checked;
            // Existence is tested first, so the particle system is created only from a file that
            // was found; one that reports an error is listed as missing.
            if (!files->isFileExist(particles) || !eng::ParticleSystem::create(particles)->getError().empty())
                report(scene.scene, "particles " + particles);
        }
        for (const SceneFileNames& sf : scene.sceneFiles) {
            ++checked;
            eng::SceneFile loaded = eng::SceneReader::load(sf.file);
            if (!loaded.ok()) {
                report(scene.scene, "scene file " + sf.file + " (" + loaded.error + ")");
                // Without a loaded tree there is nothing to search, so the names inside are
                // neither checked nor counted. A file with 3 nodes and 2 animations adds 6 to
                // checked when it loads, but 1 when it fails.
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
    }
    eng::Director::getInstance()->reset();
    std::printf("checked %d names under %s: %d missing\n", checked, resourceDir.c_str(), missing);
    return missing == 0 ? 0 : 1;
}

}  // namespace host
