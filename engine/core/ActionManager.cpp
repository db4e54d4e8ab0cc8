/*
 * Keeps one entry per target, holding a slot for each added action, and steps the slots in order
 * of addition. Stopping a slot only marks it dead; purge later erases it and drops the references
 * taken by addAction. While update runs, the removal methods leave purging to its end, so the
 * entry and slot indexes it is using stay valid.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        // The paused argument counts only here: an action added to a target that already has an
        // entry follows that entry's current state.
        e = new Entry{target, {}, paused};
        target->retain();
        entries_.push_back(e);
        byTarget_[target] = e;
    }
    action->retain();
    // The slot is stored before the action starts, so code run by the start already finds it by
    // tag or in the running count.
    e->slots.push_back({action, true, frame_});
    action->startWithTarget(target);
}

void ActionManager::stopSlot(Slot& slot) {
    if (!slot.live) return;
    // Cleared before stop(), so a removal made from inside stop() passes over this slot instead of
    // stopping it twice.
    slot.live = false;
    if (slot.action->isRunning()) slot.action->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (Slot& s : e->slots) stopSlot(s);
    if (!updating_) purge();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry* e : entries_) {
        for (Slot& s : e->slots) {
            if (s.live && s.action == action) {
                stopSlot(s);
                if (!updating_) purge();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (Slot& s : e->slots) {
        if (s.live && s.action->getTag() == tag) {
            stopSlot(s);
            break;
        }
    }
    if (!updating_) purge();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots) {
        if (s.live && s.action->getTag() == tag) return s.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->slots.begin(), e->slots.end(), [](const Slot& s) { return s.live; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(double dt) {
    updating_ = true;
    const size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount && i < entries_.size(); ++i) {
        Entry* e = entries_[i];
        // Slots appended while stepping lie past this count and are not visited in this pass.
        const size_t slotCount = e->slots.size();
        for (size_t j = 0; j < slotCount; ++j) {
            // Tested before each slot, so an action that pauses its own target also holds back the
            // target's remaining slots in this frame.
            if (e->paused) break;
            // An action added in frame 7 has since 7 and is skipped until beginFrame() moves the
            // counter to 8.
            if (!e->slots[j].live || e->slots[j].since == frame_) continue;
            Action* action = e->slots[j].action;
            double delta = dt;
            const bool done = action->step(delta);
            // The vector may have grown while stepping; index again.
            if (done) stopSlot(e->slots[j]);
        }
    }
    updating_ = false;
    purge();
}

void ActionManager::purge() {
    std::vector<Node*> released;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry* e = *it;
        for (auto s = e->slots.begin(); s != e->slots.end();) {
            if (!s->live) {
                // Gives back the retain of this one slot; an action added twice has two slots and
                // two retains.
                s->action->release();
                s = e->slots.erase(s);
            } else {
                ++s;
            }
        }
        if (e->slots.empty()) {
            byTarget_.erase(e->target);
            released.push_back(e->target);
            delete e;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Releasing a target may delete a node whose destructor calls back into this manager.
    for (Node* n : released) n->release();
}

void ActionManager::removeAllActions() {
    for (Entry* e : entries_) {
        for (Slot& s : e->slots) stopSlot(s);
    }
    purge();
}

}  // namespace eng
