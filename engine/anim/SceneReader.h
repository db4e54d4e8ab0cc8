#pragma once
// Reads scene files (`*.csb`, JSON): a node tree and its timeline. The format is described in
// docs/formats.md. A character file is the same format.
//
// A file is read whole or not at all: on any error (missing file, syntax error, unknown node
// type, missing image, a wrong value) the result holds an empty plain node and an empty
// timeline, and `error` says which file and where ("Main.csb: root.children[2].image: image
// \"ui/x.png\" not found", or "line 3, column 7" for a syntax error). The error is also logged.
// Nothing the reader returns is ever null.
//
// A file is parsed once and kept parsed while its bytes stay the same: asked for again it is
// built from the kept form, and its timeline asked for after a read comes from that read.
// Every request still reads the file and reports its errors as the first did.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/anim/Timeline.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

/// What reading a scene file gives.
struct SceneFile {
    RefPtr<Node> root;          // never null; a plain empty node after an error
    RefPtr<Timeline> timeline;  // never null; stopped; run it on `root`
    std::string error;          // "" when the file was read
    bool ok() const { return error.empty(); }
};

/// What the reader keeps of the files it has read (engine/anim/SceneFileCache.h).
struct SceneCacheStats {
    long long parses = 0;           // files parsed since the program started
    long long timelinesReused = 0;  // timelines given from an earlier read instead of reading
    size_t files = 0;               // files kept parsed now
    size_t bytes = 0;               // their bytes
};

class SceneReader {
public:
    /// Read the scene file `file` (through the search paths).
    static SceneFile load(const std::string& file);
    /// Read scene-file text from memory; `name` stands for the file in messages.
    static SceneFile loadFromMemory(const char* data, size_t size, const std::string& name);
    /// The node tree of `file`, autoreleased (an empty node after an error).
    static Node* createNode(const std::string& file);
    /// A new timeline of `file`, autoreleased and stopped (an empty one after an error).
    static Timeline* createTimeline(const std::string& file);
    /// What is kept of files read, and how often they were parsed.
    static SceneCacheStats cacheStats();
    /// Forget every file read: the next request reads and parses it again.
    static void clearCache();
};

/// How deep files may include one another.
inline constexpr int kMaxSceneIncludeDepth = 8;
/// How deep node trees may nest inside one file.
inline constexpr int kMaxSceneNodeDepth = 64;

}  // namespace eng
