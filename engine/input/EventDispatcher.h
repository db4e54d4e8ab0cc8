#pragma once
// Event listeners and their dispatch: touches one by one, keys, acceleration.
//
// Sections: listeners · dispatcher
//
// Touch order: listeners with a fixed priority below 0 (by number), then listeners bound to
// nodes front to back in drawing order (global z, then tree order), then fixed priorities
// above 0. A listener whose `onTouchBegan` returns true claims the touch and alone receives its
// moves and end; if it swallows, listeners after it never see the touch, even when it removed
// itself while claiming (it then hears no moves or end). A listener bound to a node that is
// not running receives nothing; one whose node is gone is removed.
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace eng {

class Node;
/// What a listener is handed with a key or a touch. A key listener that consumed the key stops
/// it: the listeners after it (in priority order) do not hear it.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

// ---- listeners ------------------------------------------------------------------------------
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration };
    Type getType() const { return type_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // not retained: the node removes its listeners when it dies
    int fixedPriority_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    /// Return true to claim the touch (and receive its moves and end).
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// A claiming listener that swallows hides the touch from the listeners after it.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventListenerAcceleration : public EventListener {
public:
    static EventListenerAcceleration* create(std::function<void(const Acceleration&, Event*)> fn);
    bool init(std::function<void(const Acceleration&, Event*)> fn) { onAcceleration = std::move(fn); return true; }
    std::function<void(const Acceleration&, Event*)> onAcceleration;
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

// ---- dispatcher -----------------------------------------------------------------------------
class EventDispatcher {
public:
    ~EventDispatcher();
    /// Bind a listener to a node: it hears events while the node runs, ordered by drawing.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// A listener at a fixed priority (not 0): below 0 before the scene graph, above 0 after.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    /// Remove every listener bound to `node` (and, with `recursive`, to its subtree).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    /// Remove every listener of every kind.
    void removeAllEventListeners();
    /// Turn dispatch on or off (the director turns it off during scene transitions).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    size_t listenerCount() const;

    /// Touch events, design-space location already set on the touch.
    void dispatchTouchBegan(Touch* touch);
    void dispatchTouchMoved(Touch* touch);
    void dispatchTouchEnded(Touch* touch);
    void dispatchTouchCancelled(Touch* touch);
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchAcceleration(const Acceleration& a);

    /// The scene whose nodes order scene-graph listeners (the running scene).
    void setSceneRoot(Node* root) { sceneRoot_ = root; }

private:
    struct Claim {
        Touch* touch;
        std::vector<EventListenerTouchOneByOne*> listeners;  // retained
    };
    std::vector<EventListener*> ordered(EventListener::Type type) const;
    bool canHear(const EventListener* l) const;
    void dispatchTouchPhase(Touch* touch, int phase);
    void releaseClaim(Claim& c);
    void dispatchTouchCancelledQuietly(Touch* touch);

    std::vector<EventListener*> listeners_;  // retained, in order of registration
    std::vector<Claim> claims_;
    Node* sceneRoot_ = nullptr;
    bool enabled_ = true;
};

}  // namespace eng
