#pragma once
// Finding the nodes a scene file must hold, and hit-testing them where the player sees them.
//
// A scene file that lacks a node its scene looks up does not bring the scene down: the lookup
// logs an error naming the file and the node and gives null, and whatever that node was for
// stays inert, because a null node is never hit. `salon --check-assets` reports the same gap
// before a player meets it.
#include <string>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"
#include "game/scenefile/SceneNames.h"

namespace scenefile {

/// The node at `path` ("a/b") under `root`, a tree read from `file`; null, with an error
/// "File.csb: no node \"a/b\"", when it is absent.
eng::Node* require(const eng::Node* root, const std::string& file, const std::string& path);

/// The same, as a `T`; null with an error when absent or of another type.
template <class T>
T* require(const eng::Node* root, const std::string& file, const std::string& path);

/// The same, for a file with a name table: also an error when `path` is not in `names.nodes`
/// (the asset check would not know the scene looks it up).
eng::Node* require(const eng::Node* root, const FileNames& names, const std::string& path);
template <class T>
T* require(const eng::Node* root, const FileNames& names, const std::string& path);

/// True when the world (design-space) point lies in the node's bounding box, the box being
/// taken in the node's parent's own coordinates. A null node is never hit.
bool hits(const eng::Node* node, eng::Vec2 world);

/// Where the node's anchor sits, in the coordinates of `space` (any node of the same scene).
eng::Vec2 positionIn(const eng::Node* node, const eng::Node* space);

}  // namespace scenefile

#include "game/scenefile/SceneLookup.inl"
