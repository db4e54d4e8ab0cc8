#pragma once
// Reads scene files (`*.csb`, JSON): a node tree and its timeline. The format is described in
// docs/formats.md. A character file is the same format.
//
// A file is read whole or not at all: on any error (missing file, syntax error, unknown node
// type, missing image, a wrong value) the result holds an empty plain node and an empty
// timeline, and `error` says which file and where ("Main.csb: root.children[2].image: image
// \"ui/x.png\" not found", or "line 3, column 7" for a syntax error). The error is also logged.
// Nothing the reader returns is ever null.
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
};

/// How deep files may include one another.
inline constexpr int kMaxSceneIncludeDepth = 8;
/// How deep node trees may nest inside one file.
inline constexpr int kMaxSceneNodeDepth = 64;

}  // namespace eng
