/*
 * Holds the registered listeners and passes touches, keys and acceleration to them. Each dispatch
 * takes a sorted, retained snapshot from ordered() and checks canHear() just before every call, so
 * handlers may add or remove listeners midway. A touch that begins may leave a claim, stored by
 * touch id; later moves and the end go to the claim's listeners without sorting again. References
 * are counted by hand: the registry, each snapshot and each claim hold their own.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return createObject<EventListenerTouchOneByOne>(); }
EventListenerKeyboard* EventListenerKeyboard::create() { return createObject<EventListenerKeyboard>(); }
EventListenerAcceleration* EventListenerAcceleration::create(std::function<void(const Acceleration&, Event*)> fn) {
    return createObject<EventListenerAcceleration>(std::move(fn));
}

namespace {
enum Phase { kMoved, kEnded, kCancelled };

// Drawing order: children below z 0 first, then the node, then the rest; then by global z.
void collectDrawOrder(const Node* n, std::vector<const Node*>& out) {
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by local z: the loop stops at the first child that is
    // not negative, and the second loop takes over from that index.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i], out);
}
}  // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener can be registered only once, since it has room for a single node and a single
    // priority.
    if (!listener || !node || listener->registered_) {
        log(LogLevel::Error, "event listener not added: %s", !listener ? "null listener" : !node ? "null node" : "already added");
        return;
    }
    listener->retain();
    listener->node_ = node;
    // Zero marks a listener as bound to a node; canHear() and ordered() both tell the two kinds
    // apart by it.
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because it would make the listener look node-bound while it has no
    // node.
    if (!listener || listener->registered_ || priority == 0) {
        log(LogLevel::Error, "event listener not added: %s", !listener ? "null listener" : priority == 0 ? "priority 0 is reserved" : "already added");
        return;
    }
    listener->retain();
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // The pointer is only compared until it is found, so removing a listener that is not
    // registered does nothing.
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Comes last because it may drop the final reference and destroy the listener.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Matches are gathered first because removeEventListener() erases from listeners_, which would
    // invalidate a loop over it.
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners_) {
        if (l->node_ == node) doomed.push_back(l);
    }
    for (EventListener* l : doomed) removeEventListener(l);
    if (recursive) {
        for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    // Emptying the member before releasing means that code run by a listener's destruction sees a
    // registry with nothing in it.
    all.swap(listeners_);
    for (EventListener* l : all) {
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
    // Touches in progress end with their listeners: nobody is left to hear their moves.
    std::vector<Claim> claims;
    claims.swap(claims_);
    for (Claim& c : claims) releaseClaim(c);
}

size_t EventDispatcher::listenerCount() const { return listeners_.size(); }

bool EventDispatcher::canHear(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    // A fixed-priority listener has no node to ask, so being registered and enabled is enough.
    if (l->fixedPriority_ != 0) return true;
    return l->node_ && l->node_->isRunning();
}

// Builds the delivery order as three groups. For example, priorities 5, -1, node-bound and -3 come
// out as -3, -1, node-bound, 5. Equal priorities keep their order of registration because the
// sorts are stable. The caller must release every listener in the result once.
std::vector<EventListener*> EventDispatcher::ordered(EventListener::Type type) const {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : listeners_) {
        if (l->type_ != type) continue;
        if (l->fixedPriority_ < 0) before.push_back(l);
        else if (l->fixedPriority_ > 0) after.push_back(l);
        else graph.push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->fixedPriority_ < b->fixedPriority_; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // Without a scene root, or with a single node-bound listener, the group stays in order of
    // registration and the tree walk is skipped.
    if (graph.size() > 1 && sceneRoot_) {
        std::vector<const Node*> order;
        collectDrawOrder(sceneRoot_, order);
        std::stable_sort(order.begin(), order.end(),
                         [](const Node* a, const Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
        std::unordered_map<const Node*, size_t> rank;
        for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
        auto front = [&](const EventListener* l) {
            auto it = rank.find(l->node_);
            // A node outside the scene root's tree ranks -1 and so comes after all nodes inside
            // it.
            return it == rank.end() ? -1L : static_cast<long>(it->second);
        };
        // What is drawn last lies in front, so higher ranks go first; listeners on the same node
        // keep their order of registration.
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const EventListener* a, const EventListener* b) { return front(a) > front(b); });
    }
    std::vector<EventListener*> all;
    all.reserve(before.size() + graph.size() + after.size());
    all.insert(all.end(), before.begin(), before.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    for (EventListener* l : all) l->retain();  // handlers may remove listeners while we iterate
    return all;
}

// Gives back the claim's references to its listeners and its touch. The touch pointer must not be
// used through this claim afterwards, so callers discard the claim or have already taken it out of
// claims_.
void EventDispatcher::releaseClaim(Claim& c) {
    for (auto* l : c.listeners) l->release();
    c.listeners.clear();
    c.touch->release();
}

void EventDispatcher::dispatchTouchBegan(Touch* touch) {
    if (!enabled_ || !touch) return;
    // A touch id that begins again ends its old claim silently.
    for (auto it = claims_.begin(); it != claims_.end(); ++it) {
        if (it->touch->getId() == touch->getId()) {
            releaseClaim(*it);
            claims_.erase(it);
            break;
        }
    }
    // The claim shares ownership of the touch, which keeps it alive until the claim is released.
    Claim claim{touch, {}};
    touch->retain();
    std::vector<EventListener*> list = ordered(EventListener::Type::TouchOneByOne);
    for (EventListener* l : list) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        // Tested per call rather than once for the list, because an earlier handler may have
        // removed or disabled this listener or stopped its node.
        if (!canHear(t) || !t->onTouchBegan) continue;
        Event e;
        if (!t->onTouchBegan(touch, &e)) continue;
        // The touch is claimed even when the handler removed its own listener (a window that
        // closes on this tap): a swallowing claim still hides it from everything under it.
        if (t->registered_) {
            t->retain();
            claim.listeners.push_back(t);
        }
        // A claim without swallowing lets the walk go on, so several listeners can share a touch.
        // If A claims without swallowing and B claims and swallows, both hear the moves and C
        // behind them is never asked.
        if (t->isSwallowTouches()) break;
    }
    for (EventListener* l : list) l->release();
    // With nobody to notify no claim is stored, and later events for this id end at the lookup in
    // dispatchTouchPhase().
    if (claim.listeners.empty()) {
        releaseClaim(claim);
        return;
    }
    claims_.push_back(std::move(claim));
}

void EventDispatcher::dispatchTouchPhase(Touch* touch, int phase) {
    if (!touch) return;
    auto it = std::find_if(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.touch->getId() == touch->getId(); });
    if (it == claims_.end()) return;
    // Works on a copy because handlers may change claims_, for example by removing all listeners,
    // which would invalidate the iterator.
    Claim claim = *it;
    // On an end or cancel the stored claim goes before any handler runs, and its references pass
    // to the local copy.
    if (phase != kMoved) claims_.erase(it);
    // On a move the stored claim still owns its references and a handler could cause their
    // release; this extra one keeps the listeners alive through the loop.
    for (auto* l : claim.listeners) l->retain();
    for (auto* t : claim.listeners) {
        // A listener removed after claiming is still in the claim, but is skipped here.
        if (!canHear(t)) continue;
        Event e;
        if (phase == kMoved && t->onTouchMoved) t->onTouchMoved(touch, &e);
        if (phase == kEnded && t->onTouchEnded) t->onTouchEnded(touch, &e);
        if (phase == kCancelled && t->onTouchCancelled) t->onTouchCancelled(touch, &e);
    }
    for (auto* l : claim.listeners) l->release();
    // After a move the references still belong to the claim in claims_, so releasing them here
    // would be one release too many.
    if (phase != kMoved) releaseClaim(claim);
}

void EventDispatcher::dispatchTouchMoved(Touch* touch) {
    if (enabled_) dispatchTouchPhase(touch, kMoved);
}
// An end or cancel still closes a claim while dispatch is off, so no claim outlives its touch.
void EventDispatcher::dispatchTouchEnded(Touch* touch) {
    if (enabled_) dispatchTouchPhase(touch, kEnded);
    else dispatchTouchCancelledQuietly(touch);
}
void EventDispatcher::dispatchTouchCancelled(Touch* touch) {
    if (enabled_) dispatchTouchPhase(touch, kCancelled);
    else dispatchTouchCancelledQuietly(touch);
}

void EventDispatcher::dispatchTouchCancelledQuietly(Touch* touch) {
    // Claims are matched by id, so the event may arrive with a different Touch object than the one
    // that began.
    auto it = std::find_if(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.touch->getId() == touch->getId(); });
    if (it == claims_.end()) return;
    Claim claim = *it;
    claims_.erase(it);
    releaseClaim(claim);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!enabled_) return;
    std::vector<EventListener*> list = ordered(EventListener::Type::Keyboard);
    // One event serves the whole list, so a stop set by one handler is seen by the check after it.
    Event e;
    for (EventListener* l : list) {
        auto* k = static_cast<EventListenerKeyboard*>(l);
        if (!canHear(k)) continue;
        if (pressed && k->onKeyPressed) k->onKeyPressed(code, &e);
        if (!pressed && k->onKeyReleased) k->onKeyReleased(code, &e);
        if (e.isStopped()) break;
    }
    for (EventListener* l : list) l->release();
}

void EventDispatcher::dispatchAcceleration(const Acceleration& a) {
    if (!enabled_) return;
    std::vector<EventListener*> list = ordered(EventListener::Type::Acceleration);
    for (EventListener* l : list) {
        auto* acc = static_cast<EventListenerAcceleration*>(l);
        Event e;
        if (canHear(acc) && acc->onAcceleration) acc->onAcceleration(a, &e);
    }
    for (EventListener* l : list) l->release();
}

}  // namespace eng
