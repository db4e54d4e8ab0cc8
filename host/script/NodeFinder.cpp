/*
 * Resolves a script's node reference against the live scene tree, keeping nothing between calls.
 * The first part of the path may sit at any depth; later parts must be direct children, one level
 * each, and a tag then picks among the children of the node reached. The box and centre helpers
 * put a node into world coordinates.
 */
#include "host/script/NodeFinder.h"

#include <sstream>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace host {

namespace {

/// Depth first in drawing order: children behind the parent, the parent, children in front.
eng::Node* firstNamed(eng::Node* n, const std::string& name) {
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Stops at the first child of order 0 or more; i carries on into the second loop, so no child
    // is searched twice.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        if (eng::Node* found = firstNamed(kids[i], name)) return found;
    if (n->getName() == name) return n;
    for (; i < kids.size(); ++i)
        if (eng::Node* found = firstNamed(kids[i], name)) return found;
    return nullptr;
}

}  // namespace

eng::Node* findScriptNode(const NodeRef& ref, std::string& why) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionScene*>(scene)) scene = t->getInScene();
    if (!scene) {
        why = "no scene is running";
        return nullptr;
    }
    std::stringstream parts(ref.path);
    std::string first;
    std::getline(parts, first, '/');
    eng::Node* node = firstNamed(scene, first);
    std::string part;
    while (node && std::getline(parts, part, '/')) node = node->getChildByName(part);
    if (!node) {
        why = "no node " + ref.text() + " in scene " + scene->getName();
        return nullptr;
    }
    if (!ref.tag) return node;
    // A visible child wins at once and the first hidden one is the fallback: of two children
    // tagged 3, hidden then visible, the second is returned.
    eng::Node* anyTagged = nullptr;
    for (eng::Node* child : node->getChildren()) {
        if (child->getTag() != *ref.tag) continue;
        if (child->isVisible()) return child;
        if (!anyTagged) anyTagged = child;
    }
    if (!anyTagged) why = "no child with tag " + std::to_string(*ref.tag) + " under " + ref.text();
    return anyTagged;
}

eng::Rect worldBox(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect({0, 0, s.width, s.height});
}

eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Rect box = worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

}  // namespace host
