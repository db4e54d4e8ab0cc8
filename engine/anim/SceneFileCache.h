#pragma once
// The scene files the reader has parsed, kept parsed: a file asked for again (a scene visited
// again, a character file several scenes include, a timeline asked for after the nodes) is not
// parsed again. An entry holds the file's bytes and is used only while the file still has
// exactly those bytes; a file that changed is parsed again. Bounded by the bytes of the files
// kept (kSceneCacheBytes; the least recently used go first).
//
// The reader uses it on the main thread; files may be parsed into it ahead of their first
// request on another thread (parseAhead, engine/anim/SceneReadAhead.h). An entry is handed
// out only once it is whole: a request for a file being parsed ahead waits for that parse.
// What the main thread adds to an entry afterwards (its timeline and what that relied on) is
// the main thread's alone.
//
// An entry also keeps the timeline of the last complete read of its file that succeeded, with
// what that read relied on besides the file itself (the files it included, the files it named,
// the search paths), so a timeline asked for alone comes from it without building the tree,
// as long as all of that is still as it was.
#include <jansson.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    unsigned long long lastUse = 0;                 // the cache's, under its lock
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
    /// Parse the file at `full` holding `bytes` and keep it, unless it is kept with these bytes
    /// already; any thread (the parse runs outside the lock; a request for `full` meanwhile
    /// waits for it). Nothing is reported: a file that does not parse keeps its error for the
    /// requests to report. The entry parsed or kept; null when another thread is parsing it.
    std::shared_ptr<const ParsedSceneFile> parseAhead(const std::string& full, std::vector<uint8_t> bytes);
    /// Forget every file (a parse ahead still running then keeps nothing).
    void clear();

    /// Files parsed since the program started (kept or not; ahead of a request or for one).
    long long parses() const;
    /// Timelines handed out from a kept read instead of reading the file.
    long long timelinesReused() const;
    void countReuse();
    size_t files() const;
    /// Bytes of the files kept (their parsed form takes several times this).
    size_t bytes() const;

private:
    static std::shared_ptr<ParsedSceneFile> parse(std::vector<uint8_t> bytes);
    std::shared_ptr<ParsedSceneFile> findLocked(const std::string& full);
    void keepLocked(const std::string& full, std::shared_ptr<ParsedSceneFile> entry);
    void trim(const std::string& keep);

    mutable std::mutex mutex_;           // guards everything below
    std::condition_variable aheadDone_;  // a parse ahead finished
    std::unordered_map<std::string, std::shared_ptr<ParsedSceneFile>> entries_;
    std::unordered_set<std::string> ahead_;  // the files being parsed ahead now
    unsigned long long generation_ = 0;      // counts clear(): a parse ahead begun before one is dropped
    size_t bytes_ = 0;
    unsigned long long clock_ = 0;
    long long parses_ = 0, reused_ = 0;
};

}  // namespace eng
