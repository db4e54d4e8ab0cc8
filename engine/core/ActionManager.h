#pragma once
// Runs the actions of every node, once per frame.
//
// An action added during a frame (by an action, a scheduled callback or work from the main
// queue) is first stepped in the next frame, so it never gets time it did not wait through. A node's actions are paused while the node is not in the running
// tree; they start counting when it enters.
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class ActionManager {
public:
    ~ActionManager();
    /// Start `action` on `target`. `paused`: wait until resumeTarget().
    void addAction(Action* action, Node* target, bool paused);
    /// Stop and drop every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    /// Stop and drop one running entry of `action` (the first found).
    void removeAction(Action* action);
    /// Stop and drop the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    /// Action of `target` with `tag`, or null.
    Action* getActionByTag(int tag, Node* target) const;
    /// Number of running entries on `target` (an action running twice counts twice).
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// A new frame begins: actions added from now on wait for the next one.
    void beginFrame() { ++frame_; }
    /// Step every unpaused action by `dt` seconds.
    void update(double dt);
    /// Drop everything (the director's end).
    void removeAllActions();

private:
    struct Slot {
        Action* action;  // retained
        bool live;
        unsigned long since;  // the frame it was added in
    };
    struct Entry {
        Node* target;  // retained while the entry exists
        std::vector<Slot> slots;
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void stopSlot(Slot& slot);
    void purge();

    std::vector<Entry*> entries_;  // in order of first action, for a deterministic frame
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool updating_ = false;
    unsigned long frame_ = 0;
};

}  // namespace eng
