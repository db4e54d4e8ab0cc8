/*
 * Keeps the scene tree: links and sorts children, passes enter and exit events down subtrees,
 * composes transforms and opacity, and hands actions and callbacks to the Director's managers with
 * the node as target. addChild takes one reference to a child, which detachChild or the destructor
 * gives back; parent_ is a plain back pointer. running_ ties the parts together: onEnter sets it
 * and resumes the target, onExit pauses and clears it, and addChild, detachChild, runAction and
 * schedule read it to choose what happens at once.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {
// Counts across all parents, so among equal z-orders a later insertion sorts last. The first value
// is 1; nodes never inserted keep 0.
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}
const char* const kUpdateKey = "update";
}  // namespace

Node* Node::create() { return createObject<Node>(); }

Node::Node() = default;

Node::~Node() {
    Director* d = Director::getInstance();
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    // A child retained elsewhere outlives this node, so parent_ is cleared before the release;
    // otherwise getScene or setLocalZOrder on it would follow a dead pointer.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    if (physicsBody_) physicsBody_->release();
}

// ---- tree -----------------------------------------------------------------------------------
void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log(LogLevel::Error, "addChild: null child for \"%s\"", name_.c_str());
        return;
    }
    if (child->parent_) {
        log(LogLevel::Error, "addChild: \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    if (child == this) return;
    child->retain();
    child->parent_ = this;
    insertChild(child, localZOrder);
    onAddedChild(child);
    // The child is already linked and sorted, so its callbacks can use getParent and getScene.
    // Until this node's own transition ends, the second call is left to
    // onEnterTransitionDidFinish.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZ) {
    child->localZ_ = localZ;
    child->arrival_ = nextArrival();
    sortIntoPlace(child);
}

// The binary search needs a sorted list, so z-order and arrival must be final before the call.
// Among (z, arrival) pairs (0, 1), (0, 4), (2, 3), a child with (0, 5) goes in before (2, 3).
void Node::sortIntoPlace(Node* child) {
    auto it = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    children_.insert(it, child);
}

void Node::setLocalZOrder(int z) {
    if (!parent_) {
        localZ_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    // The node leaves the list before its key changes, so the siblings stay sorted for the search.
    // The fresh arrival number moves it after siblings of equal z even when z is unchanged: with
    // A, B, C at 0, setting A to 0 gives B, C, A.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    localZ_ = z;
    arrival_ = nextArrival();
    parent_->sortIntoPlace(this);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Holds the child through the callbacks and the release below, which may drop the last other
    // reference.
    RefPtr<Node> keep(child);
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    auto it = std::find(children_.begin(), children_.end(), child);
    // An exit or cleanup callback may have removed the child already; the tree's reference must
    // not be released twice.
    if (it != children_.end()) {
        children_.erase(it);
        child->release();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- lookup ---------------------------------------------------------------------------------
Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
    const Node* n = this;
    size_t start = 0;
    while (n && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are skipped, so "/a//b/" finds the same node as "a/b", and "" stays at this
        // node.
        if (!part.empty()) n = n->getChildByName(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(n);
}

Node* Node::findPath(const std::string& path) const {
    Node* n = getChildByPath(path);
    // A path without names, such as "" or "/", leads back to this node and counts as not found.
    if (!n || n == this) {
        log(LogLevel::Error, "node \"%s\" not found under \"%s\"", path.c_str(), name_.c_str());
        return nullptr;
    }
    return const_cast<Node*>(n);
}

Node* Node::findDescendant(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
        if (Node* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

// ---- geometry -------------------------------------------------------------------------------
void Node::setOpacity(int opacity) { opacity_ = static_cast<uint8_t>(std::clamp(opacity, 0, 255)); }

// Climbs to the first ancestor that does not cascade; cascading ancestors above that one no longer
// count. Each step rounds down: 200 under a cascading 128 gives 25600 / 255 = 100.
uint8_t Node::getDisplayedOpacity() const {
    int value = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeOpacity_) break;
        value = value * p->opacity_ / 255;
    }
    return static_cast<uint8_t>(value);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

// The last step in the chain applies first: anchor to the origin, scale, rotate, then move. For
// size 100 x 50, anchor (0.5, 0.5), position (200, 100) and scale 2, the corner (0, 0) goes
// through (-50, -25) and (-100, -50) to (100, 50), or to (150, 75) when the anchor is ignored.
AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchorPts = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchor_) origin += anchorPts;
    AffineTransform t = AffineTransform::translation(origin.x, origin.y)
                            .after(AffineTransform::rotation(rotation_))
                            .after(AffineTransform::scale(scaleX_, scaleY_))
                            .after(AffineTransform::translation(-anchorPts.x, -anchorPts.y));
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().after(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

// ---- lifecycle ------------------------------------------------------------------------------
void Node::onEnter() {
    // Set before the children are visited: a child added by one of their callbacks is not in the
    // snapshot, but addChild enters it at once because running_ is already true.
    running_ = true;
    transitionFinished_ = false;
    RefPtr<Node> keep(this);
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) {
        if (c->parent_ == this) c->onEnter();
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    RefPtr<Node> keep(this);
    pause();
    // Cleared before the children exit, so a child added from one of their callbacks is not
    // entered into a tree that is leaving.
    running_ = false;
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) {
        if (c->parent_ == this) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    for (Node* c : children_) c->cleanup();
}

void Node::setPhysicsBody(PhysicsBody* body) {
    // Retaining first matters when the same body is set again: releasing first could destroy it.
    if (body) body->retain();
    if (physicsBody_) physicsBody_->release();
    physicsBody_ = body;
}

// ---- actions and scheduling -----------------------------------------------------------------
Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(const std::string& key, std::function<void(double)> fn, double interval) {
    Director::getInstance()->getScheduler()->schedule(this, key, std::move(fn), interval, !running_);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(this, key); }

void Node::scheduleUpdate() {
    // Shares the keyed schedule, so unschedule("update") stops it too. The lambda holds a plain
    // pointer and does not keep the node alive, so the destructor's unscheduling must stay.
    schedule(kUpdateKey, [this](double dt) { update(dt); });
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::pause() {
    Director* d = Director::getInstance();
    d->getActionManager()->pauseTarget(this);
    d->getScheduler()->pauseTarget(this);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getActionManager()->resumeTarget(this);
    d->getScheduler()->resumeTarget(this);
}

}  // namespace eng
