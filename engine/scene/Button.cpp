/*
 * Turns touches into taps on a rectangle that draws one of up to three textures. Entering the
 * scene registers a listener whose handlers drive two flags, one for a claimed touch and one for
 * that touch being inside; drawing picks the texture from the second flag and the enabled state.
 * Leaving the scene removes the listener and clears both flags, so a button added again starts
 * released.
 */
#include "engine/scene/Button.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {

Button::Button() { setAnchorPoint({0.5f, 0.5f}); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return createObject<Button>(normal, pressed, disabled);
}

// The optional images are loaded only when named, but one that is named and fails to load fails
// the whole init.
bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!loadTextureNormal(normal)) return false;
    if (!pressed.empty() && !loadTexturePressed(pressed)) return false;
    if (!disabled.empty() && !loadTextureDisabled(disabled)) return false;
    return true;
}

// ---- images ---------------------------------------------------------------------------------
bool Button::loadInto(RefPtr<Texture2D>& slot, std::string& name, const std::string& file) {
    if (file.empty()) {
        slot.reset();
        name.clear();
        return true;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) {
        log(LogLevel::Error, "Button: no image \"%s\"", file.c_str());
        return false;
    }
    // Slot and name change only after the load succeeded, so a failed call leaves the old texture
    // and its file name in agreement.
    slot = texture;
    name = file;
    return true;
}

bool Button::loadTextureNormal(const std::string& file) {
    if (file.empty()) {
        log(LogLevel::Error, "Button: the normal image cannot be empty");
        return false;
    }
    if (!loadInto(normal_, normalFile_, file)) return false;
    setContentSize(normal_->getContentSize());
    return true;
}

bool Button::loadTexturePressed(const std::string& file) { return loadInto(pressed_, pressedFile_, file); }
bool Button::loadTextureDisabled(const std::string& file) { return loadInto(disabled_, disabledFile_, file); }

Texture2D* Button::getShownTexture() const {
    if (!enabled_ && disabled_) return disabled_.get();
    if (enabled_ && highlighted_ && pressed_) return pressed_.get();
    return normal_.get();
}

// ---- state ----------------------------------------------------------------------------------
void Button::setEnabled(bool on) {
    enabled_ = on;
    // Dropping the claimed touch means lifting that finger runs no callback, even if the button is
    // enabled again first.
    if (!on) tracking_ = highlighted_ = false;
}

void Button::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallowTouches(on);
}

// ---- touches --------------------------------------------------------------------------------
void Button::onEnter() {
    Node::onEnter();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow_);
    listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    listener_ = listener;
}

void Button::onExit() {
    // The handlers capture a bare this, so they must be gone before the button can be destroyed.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    listener_.reset();
    tracking_ = highlighted_ = false;
    Node::onExit();
}

bool Button::hit(const Touch* touch) const {
    const Vec2 local = convertTouchToNodeSpace(touch);
    const Size s = getContentSize();
    return Rect{0, 0, s.width, s.height}.containsPoint(local);
}

bool Button::touchBegan(Touch* touch) {
    if (!enabled_ || tracking_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!hit(touch)) return false;
    tracking_ = highlighted_ = true;
    return true;
}

void Button::touchMoved(Touch* touch) {
    // Only the highlight follows the finger; the claim stays, so sliding out and back in shows the
    // pressed image again.
    if (tracking_) highlighted_ = hit(touch);
}

void Button::touchEnded(Touch* touch) {
    if (!tracking_) return;
    // Cleared before the callbacks run, so they see the button released.
    tracking_ = highlighted_ = false;
    if (!enabled_ || !hit(touch)) return;
    // A callback may remove this button (or its scene); keep it alive until they have all run.
    RefPtr<Button> keep(this);
    // A copy, because a callback may add another through addClickEventListener, which could
    // reallocate the vector being walked; the new one first runs on the next tap.
    const std::vector<ClickCallback> callbacks = clicks_;
    for (const ClickCallback& fn : callbacks)
        if (fn) fn(this);
}

void Button::touchCancelled() { tracking_ = highlighted_ = false; }

// ---- drawing --------------------------------------------------------------------------------
void Button::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    Texture2D* texture = getShownTexture();
    if (!texture || displayedOpacity == 0) return;
    const Color3B c = getColor();
    // Drawn at the content size, which loadTextureNormal sets, so a pressed or disabled image of
    // another size is stretched to it.
    renderer.drawTexture(texture, Rect{0, 0, 1, 1}, getContentSize(), toWorld, {c.r, c.g, c.b, displayedOpacity},
                         BlendMode::Alpha);
}

}  // namespace eng
