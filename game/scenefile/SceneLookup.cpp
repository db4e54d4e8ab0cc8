/*
 * Walks slash-separated paths down a node tree and converts points between coordinate spaces. A
 * failed lookup is logged and gives null, which hits and positionIn accept, so callers can pass
 * results on unchecked.
 */
#include "game/scenefile/SceneLookup.h"

#include "engine/base/Log.h"

namespace scenefile {

eng::Node* require(const eng::Node* root, const std::string& file, const std::string& path) {
    const eng::Node* at = root;
    size_t from = 0;
    while (at && from <= path.size()) {
        const size_t slash = path.find('/', from);
        // For "ad/cross" the first pass takes "ad" and the second "cross"; the last part has no
        // slash after it and ends the loop.
        const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        at = at->getChildByName(part);
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    if (!at || path.empty()) {
        eng::log(eng::LogLevel::Error, "%s: no node \"%s\"", file.c_str(), path.c_str());
        return nullptr;
    }
    return const_cast<eng::Node*>(at);
}

eng::Node* require(const eng::Node* root, const FileNames& names, const std::string& path) {
    // Only a report: the node is still looked up, and returned if the tree has it.
    if (!lists(names.nodes, path))
        eng::log(eng::LogLevel::Error, "%s: node \"%s\" is looked up but missing from the scene's name table",
                 names.file, path.c_str());
    return require(root, names.file, path);
}

bool hits(const eng::Node* node, eng::Vec2 world) {
    if (!node) return false;
    const eng::Node* parent = node->getParent();
    // A bounding box is in the parent's coordinates; a node without a parent is tested against the
    // world point directly.
    const eng::Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
    return node->getBoundingBox().containsPoint(local);
}

eng::Vec2 positionIn(const eng::Node* node, const eng::Node* space) {
    if (!node) return {};
    const eng::Node* parent = node->getParent();
    const eng::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space ? space->convertToNodeSpace(world) : world;
}

}  // namespace scenefile
