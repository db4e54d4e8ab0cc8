#include "engine/anim/SceneReadAhead.h"

#include <jansson.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/anim/SceneFileCache.h"
#include "engine/anim/SceneReader.h"
#include "engine/base/Threads.h"
#include "engine/particles/ParticleFileCache.h"
#include "engine/particles/PlistReader.h"
#include "engine/render/Texture.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

void addOnce(std::vector<std::string>& names, const char* name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

/// Adds the scene files that `node` and the nodes under it include to `sceneFiles`, and the
/// particle files they name to `particleFiles`, each when not there yet.
void addFilesNamed(json_t* node, std::vector<std::string>& sceneFiles, std::vector<std::string>& particleFiles,
                   int depth) {
    if (!json_is_object(node) || depth >= kMaxSceneNodeDepth) return;
    json_t* type = json_object_get(node, "type");
    json_t* file = json_object_get(node, "file");
    if (json_is_string(type) && json_is_string(file)) {
        if (std::strcmp(json_string_value(type), "file") == 0) addOnce(sceneFiles, json_string_value(file));
        if (std::strcmp(json_string_value(type), "particles") == 0) addOnce(particleFiles, json_string_value(file));
    }
    size_t i;
    json_t* child;
    json_array_foreach(json_object_get(node, "children"), i, child)
        addFilesNamed(child, sceneFiles, particleFiles, depth + 1);
}

/// Adds the files a scene file's nodes and image tracks name (images, fonts) to `names`.
void addNamesLookedUp(json_t* node, std::vector<std::string>& names, int depth) {
    if (!json_is_object(node) || depth >= kMaxSceneNodeDepth) return;
    for (const char* key : {"image", "normal", "pressed", "disabled", "font"})
        if (json_t* name = json_object_get(node, key); json_is_string(name)) names.emplace_back(json_string_value(name));
    size_t i;
    json_t* child;
    json_array_foreach(json_object_get(node, "children"), i, child) addNamesLookedUp(child, names, depth + 1);
}

void addImagesOfTracks(json_t* timeline, std::vector<std::string>& names) {
    size_t i, k;
    json_t *track, *key;
    json_array_foreach(json_object_get(timeline, "tracks"), i, track) {
        json_t* property = json_object_get(track, "property");
        if (!json_is_string(property) || std::strcmp(json_string_value(property), "image") != 0) continue;
        json_array_foreach(json_object_get(track, "keys"), k, key)
            if (json_t* name = json_object_get(key, "value"); json_is_string(name)) names.emplace_back(json_string_value(name));
    }
}

}  // namespace

SceneReadAhead::~SceneReadAhead() { stop(); }

void SceneReadAhead::start(std::vector<std::string> sceneFiles, std::vector<std::string> particleFiles,
                           std::vector<std::string> otherFiles) {
    stop();
    if (!kThreadsAvailable || (sceneFiles.empty() && particleFiles.empty() && otherFiles.empty())) return;
    // The JSON parser seeds its hash function when it first makes an object, after an unguarded
    // look at the seed: seeded here, before the thread exists, that look only ever reads. The
    // XML parser wants its shared state set up on the main thread.
    json_object_seed(0);
    prepareReadingOnThreads();
    stop_ = false;
    // A copy of where files are found: the main thread may change its own meanwhile.
    thread_ = std::thread([this, scenes = std::move(sceneFiles), particles = std::move(particleFiles),
                           others = std::move(otherFiles), paths = *FileUtils::getInstance()]() mutable {
        std::vector<uint8_t> bytes;
        auto readable = [&](const std::string& name, std::string& full) {
            full = paths.fullPathForFilename(name);
            return !full.empty() && paths.getDataFromFile(full, bytes) && !bytes.empty();
        };
        std::string full;
        // The lists grow by what each scene file includes and names.
        for (size_t i = 0; i < scenes.size() && !stop_; ++i) {
            if (!readable(scenes[i], full)) continue;
            std::shared_ptr<const ParsedSceneFile> parsed = SceneFileCache::get().parseAhead(full, std::move(bytes));
            bytes = {};
            if (!parsed || !parsed->doc) continue;
            addFilesNamed(json_object_get(parsed->doc, "root"), scenes, particles, 0);
            addNamesLookedUp(json_object_get(parsed->doc, "root"), others, 0);
            addImagesOfTracks(json_object_get(parsed->doc, "timeline"), others);
        }
        for (size_t i = 0; i < particles.size() && !stop_; ++i) {
            if (!readable(particles[i], full)) continue;
            std::shared_ptr<const ReadParticleFile> read =
                ParticleFileCache::get().readAhead(full, particles[i], std::move(bytes));
            bytes = {};
            if (read && read->ok && !read->config.texture.empty()) others.push_back(read->config.texture);
        }
        // Found once here, where each of them is (and an image's size) stays known while
        // nothing changes on the way to it, so the frame that builds a scene does not search
        // the folders for it.
        std::unordered_set<std::string> looked;
        for (size_t i = 0; i < others.size() && !stop_; ++i) {
            const std::string& name = others[i];
            if (!looked.insert(name).second) continue;
            full = paths.fullPathForFilename(name);
            int width = 0, height = 0;
            if (!full.empty() && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                readPngSize(full, width, height);
        }
    });
}

void SceneReadAhead::stop() {
    stop_ = true;
    wait();
}

void SceneReadAhead::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace eng
