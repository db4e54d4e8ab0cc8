#pragma once
// Finding the node a script names in the running scene.
#include <string>

#include "engine/scene/Node.h"
#include "host/script/Script.h"

namespace host {

/// The node `ref` names in the running scene (the incoming one during a transition), or null
/// with `why` saying what was missing.
eng::Node* findScriptNode(const NodeRef& ref, std::string& why);
/// The centre of the node's bounding box in world (design) space.
eng::Vec2 worldCentre(const eng::Node* node);
/// The node's bounding box in world space.
eng::Rect worldBox(const eng::Node* node);

}  // namespace host
