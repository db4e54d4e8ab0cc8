#pragma once
// The scene files the reader has parsed, kept parsed: a file asked for again (a scene visited
// again, a character file several scenes include, a timeline asked for after the nodes) is not
// parsed again. An entry holds the file's bytes and is used only while the file still has
// exactly those bytes; a file that changed is parsed again. Bounded by the bytes of the files
// kept (kSceneCacheBytes; the least recently used go first). Main thread only, like the reader.
//
// An entry also keeps the timeline of the last complete read of its file that succeeded, with
// what that read relied on besides the file itself (the files it included, the files it named,
// the search paths), so a timeline asked for alone comes from it without building the tree,
// as long as all of that is still as it was.
#include <jansson.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Timeline.h"

namespace eng {

/// File bytes kept parsed at most. The game's 27 scene files are 225 KB together and take
/// 1.3 MB parsed (bench_scene_load, BM_GameSceneFilesKept): all of them fit.
inline constexpr size_t kSceneCacheBytes = 512 * 1024;

using FileBytes = std::shared_ptr<const std::vector<uint8_t>>;

/// What a complete read relied on besides the file's own bytes.
struct SceneReadDeps {
    struct Named {
        std::string name;  // as the file writes it
        std::string full;  // where it was found ("" if it was not)
    };
    struct Included {
        std::string full;
        FileBytes bytes;  // the bytes it was read from
    };
    std::vector<Named> named;
    std::vector<Included> included;
    std::string root;
    std::vector<std::string> searchPaths;
};

struct ParsedSceneFile {
    FileBytes bytes;
    json_t* doc = nullptr;  // owned; null when the bytes are not JSON (then `error` says why)
    json_error_t error{};
    std::shared_ptr<const TimelineData> timeline;  // of the last complete read that succeeded
    SceneReadDeps deps;                             // what that read relied on
    unsigned long long lastUse = 0;
    ParsedSceneFile() = default;
    ParsedSceneFile(const ParsedSceneFile&) = delete;
    ParsedSceneFile& operator=(const ParsedSceneFile&) = delete;
    ~ParsedSceneFile() { json_decref(doc); }
};

class SceneFileCache {
public:
    /// The shared cache (one of the engine's services).
    static SceneFileCache& get();
    /// The parsed form of the file at `full` holding `bytes` (not empty): kept, or parsed now.
    /// Shared: an entry dropped from the cache lives on while a reader still holds it.
    std::shared_ptr<ParsedSceneFile> parsed(const std::string& full, std::vector<uint8_t> bytes);
    /// The entry for `full` if one is kept, or null (nothing is parsed).
    std::shared_ptr<ParsedSceneFile> find(const std::string& full);
    /// Forget every file.
    void clear();

    /// Files parsed since the program started (kept or not).
    long long parses() const { return parses_; }
    /// Timelines handed out from a kept read instead of reading the file.
    long long timelinesReused() const { return reused_; }
    void countReuse() { ++reused_; }
    size_t files() const { return entries_.size(); }
    /// Bytes of the files kept (their parsed form takes several times this).
    size_t bytes() const { return bytes_; }

private:
    void trim(const std::string& keep);
    std::unordered_map<std::string, std::shared_ptr<ParsedSceneFile>> entries_;
    size_t bytes_ = 0;
    unsigned long long clock_ = 0;
    long long parses_ = 0, reused_ = 0;
};

}  // namespace eng
