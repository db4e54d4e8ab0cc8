/*
 * Turns pointer positions into the touch events of a single finger and hands them to the engine's
 * dispatcher. touch_ is set from down until up, and a move or up without it does nothing. View
 * positions are converted to design ones first and then take the same path.
 */
#include "host/run/TouchInput.h"

#include "engine/core/Director.h"

namespace host {

namespace {
eng::Vec2 toView(eng::Vec2 design) {
    const eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    return view ? view->designToView(design) : design;
}
eng::Vec2 toDesign(eng::Vec2 viewPoint) {
    const eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    return view ? view->viewToDesign(viewPoint) : viewPoint;
}
eng::EventDispatcher* events() { return eng::Director::getInstance()->getEventDispatcher(); }
}  // namespace

void TouchInput::down(eng::Vec2 design) {
    if (touch_) up(touch_->getLocation());  // a finger lifts before it goes down again
    touch_ = eng::Touch::create(nextId_++ % 1000);
    touch_->setTouchInfo(toView(design), design, true);
    events()->dispatchTouchBegan(touch_.get());
}

void TouchInput::move(eng::Vec2 design) {
    if (!touch_) return;
    touch_->setTouchInfo(toView(design), design, false);
    events()->dispatchTouchMoved(touch_.get());
}

void TouchInput::up(eng::Vec2 design) {
    if (!touch_) return;
    touch_->setTouchInfo(toView(design), design, false);
    // The local reference keeps the touch alive during the dispatch, while touch_ is already
    // empty, so a handler that calls back into up or down does not end this touch twice.
    eng::RefPtr<eng::Touch> t = touch_;
    touch_.reset();
    events()->dispatchTouchEnded(t.get());
}

void TouchInput::downInView(eng::Vec2 v) { down(toDesign(v)); }
void TouchInput::moveInView(eng::Vec2 v) { move(toDesign(v)); }
void TouchInput::upInView(eng::Vec2 v) { up(toDesign(v)); }

void TouchInput::pressBack() {
    events()->dispatchKey(eng::KeyCode::Back, true);
    events()->dispatchKey(eng::KeyCode::Back, false);
}

}  // namespace host
