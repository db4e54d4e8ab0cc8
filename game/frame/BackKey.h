#pragma once
// The phone's back key for a dialog or a panel. Each host maps its own keys to the one back
// key (the desktop: Escape and Backspace), so the game listens for `KeyCode::Back` only.
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

namespace backkey {

/// A key listener at the fixed `priority` that calls `(owner->*onBack)()` when the back key is
/// released while `owner` lives. Retained for the caller, who ends it with stop().
template <class Owner>
eng::EventListenerKeyboard* listen(Owner* owner, void (Owner::*onBack)(), int priority) {
    eng::EventListenerKeyboard* listener = eng::EventListenerKeyboard::create();
    listener->retain();
    eng::WeakHandle<Owner> self(owner);
    listener->onKeyReleased = [self, onBack](eng::KeyCode code, eng::Event*) {
        if (code != eng::KeyCode::Back) return;
        if (Owner* alive = self.get()) (alive->*onBack)();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, priority);
    return listener;
}

/// Remove and release a listener from listen(); null does nothing.
inline void stop(eng::EventListenerKeyboard* listener) {
    if (!listener) return;
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
}

}  // namespace backkey
