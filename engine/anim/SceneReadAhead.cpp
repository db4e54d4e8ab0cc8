#include "engine/anim/SceneReadAhead.h"

#include <jansson.h>

#include <algorithm>
#include <cstring>

#include "engine/anim/SceneFileCache.h"
#include "engine/anim/SceneReader.h"
#include "engine/base/Threads.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

/// Adds to `files` the scene files that `node` and the nodes under it include, when not there yet.
void addIncludes(json_t* node, std::vector<std::string>& files, int depth) {
    if (!json_is_object(node) || depth >= kMaxSceneNodeDepth) return;
    json_t* type = json_object_get(node, "type");
    json_t* file = json_object_get(node, "file");
    if (json_is_string(type) && std::strcmp(json_string_value(type), "file") == 0 && json_is_string(file) &&
        std::find(files.begin(), files.end(), json_string_value(file)) == files.end())
        files.emplace_back(json_string_value(file));
    size_t i;
    json_t* child;
    json_array_foreach(json_object_get(node, "children"), i, child) addIncludes(child, files, depth + 1);
}

}  // namespace

SceneReadAhead::~SceneReadAhead() { stop(); }

void SceneReadAhead::start(std::vector<std::string> files) {
    stop();
    if (!kThreadsAvailable || files.empty()) return;
    // The parser seeds its hash function when it first makes an object, after an unguarded
    // look at the seed: seeded here, before the thread exists, that look only ever reads.
    json_object_seed(0);
    stop_ = false;
    // A copy of where files are found: the main thread may change its own meanwhile.
    thread_ = std::thread([this, files = std::move(files), paths = *FileUtils::getInstance()]() mutable {
        std::vector<uint8_t> bytes;
        // The list grows by the files each one includes.
        for (size_t i = 0; i < files.size() && !stop_; ++i) {
            const std::string full = paths.fullPathForFilename(files[i]);
            if (full.empty() || !paths.getDataFromFile(full, bytes) || bytes.empty()) continue;
            std::shared_ptr<const ParsedSceneFile> parsed = SceneFileCache::get().parseAhead(full, std::move(bytes));
            bytes = {};
            if (parsed && parsed->doc) addIncludes(json_object_get(parsed->doc, "root"), files, 0);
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
