/*
 * Routes touches on a layer to its child items and runs the callback of the item under the finger
 * when it lifts. The layer registers a listener on entering the scene and remembers the selected
 * item in a raw pointer, which moves with the finger from item to item. Selecting and unselecting
 * flip a flag in the item; the image variant then works out again which of its child sprites is
 * visible. Leaving the scene drops both the listener and the pointer.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace eng {

// ---- MenuItem -------------------------------------------------------------------------------
MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

bool MenuItem::init(Callback callback) {
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or its whole scene); keep it alive until it returns.
    RefPtr<MenuItem> keep(this);
    // A copy, because the callback may call setCallback on this item and so destroy the function
    // while it runs.
    Callback cb = callback_;
    cb(this);
}

// ---- MenuItemImage --------------------------------------------------------------------------
MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return createObject<MenuItemImage>(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return createObject<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

// Only the normal image is required: a null selected or disabled sprite leaves its slot empty, and
// the item still succeeds.
bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    Sprite* n = Sprite::create(normal);
    if (!n) return false;
    setNormalImage(n);
    if (!selected.empty()) setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) setDisabledImage(Sprite::create(disabled));
    return true;
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                Callback callback) {
    return createObject<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::init(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    if (!normal || !MenuItem::init(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slots are raw pointers to children, so the child list keeps the sprites alive and each slot
// must change together with it. A null sprite just empties the slot.
void MenuItemImage::replaceImage(Sprite*& slot, Sprite* sprite) {
    // Without this, setting the same sprite again would remove it from the item, perhaps
    // destroying it, before adding it back.
    if (slot == sprite) return;
    if (slot) removeChild(slot, true);
    slot = sprite;
    if (sprite) {
        // Puts the sprite's corner on the item's origin, so the normal image covers exactly the
        // content rectangle that touches are tested against.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        addChild(sprite);
    }
    updateImages();
}

void MenuItemImage::setNormalImage(Sprite* sprite) {
    replaceImage(normal_, sprite);
    // The other two images leave the size alone, so the touch area does not change with the state.
    if (sprite) setContentSize(sprite->getContentSize());
}
void MenuItemImage::setSelectedImage(Sprite* sprite) { replaceImage(selected_, sprite); }
void MenuItemImage::setDisabledImage(Sprite* sprite) { replaceImage(disabled_, sprite); }

void MenuItemImage::setEnabled(bool on) {
    // The base sets the flag first, since updateImages() reads it.
    MenuItem::setEnabled(on);
    updateImages();
}
void MenuItemImage::selected() {
    MenuItem::selected();
    updateImages();
}
void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::updateImages() {
    // Exactly one image shows; a missing selected or disabled image falls back to the normal one.
    Sprite* shown = normal_;
    // Disabled wins over selected: an item disabled while pressed shows its disabled image, or the
    // normal one if it has none.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selected_) shown = selected_;
    for (Sprite* s : {normal_, selected_, disabled_})
        if (s) s->setVisible(s == shown);
}

// ---- Menu -----------------------------------------------------------------------------------
Menu* Menu::create() { return createObject<Menu>(std::vector<MenuItem*>{}); }
Menu* Menu::create(MenuItem* item) { return createObject<Menu>(std::vector<MenuItem*>{item}); }
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) { return createObject<Menu>(items); }

bool Menu::init() { return init(std::vector<MenuItem*>{}); }

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setPosition(0, 0);
    // Later items get a higher z, so where two overlap the later one is drawn on top and is found
    // first by itemForTouch(). Null items use up no z.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t, Event*) { touchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Menu::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    // Unselected before the pointer is dropped, or the item would still show its selected image
    // when the menu enters again.
    if (pressed_) pressed_->unselected();
    pressed_ = nullptr;
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Vec2& world) const {
    const auto& children = getChildren();
    // Front to back: the last child in tree order is drawn on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A hidden or disabled item does not block the point; the search goes on to items behind
        // it.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Vec2 local = item->convertToNodeSpace(world);
        const Size s = item->getContentSize();
        if (Rect{0, 0, s.width, s.height}.containsPoint(local)) return item;
    }
    return nullptr;
}

// The check includes the node itself, and one hidden node anywhere up the chain is enough to fail
// it.
static bool ancestorsVisible(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Menu::touchBegan(Touch* touch) {
    // While an item is selected, a further touch is refused.
    if (!enabled_ || pressed_ || !ancestorsVisible(this)) return false;
    pressed_ = itemForTouch(touch->getLocation());
    if (!pressed_) return false;
    pressed_->selected();
    return true;
}

// The selection follows the finger: sliding from one item to another selects the second, and
// sliding off leaves none, so lifting there activates nothing.
void Menu::touchMoved(Touch* touch) {
    MenuItem* now = itemForTouch(touch->getLocation());
    if (now == pressed_) return;
    if (pressed_) pressed_->unselected();
    pressed_ = now;
    if (pressed_) pressed_->selected();
}

void Menu::touchEnded(Touch* touch) {
    MenuItem* item = pressed_;
    // Cleared before activate(), whose callback may remove the menu; after that call no member is
    // touched.
    pressed_ = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (pressed_) pressed_->unselected();
    pressed_ = nullptr;
}

// Hidden children take up room too. Widths 100 and 60 with padding 20 make a row of -20 + 120 + 80
// = 180, starting at x = -90; the centres land at -40 and 60, and the row ends at 90.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starts one padding short, as the loop adds one per child but only the gaps between them
    // count.
    float width = -padding;
    for (Node* c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : getChildren()) {
        const float w = c->getContentSize().width * c->getScaleX();
        // Places the anchor at the middle of the slot, which centres a child whose anchor is 0.5,
        // as MenuItem sets it.
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace eng
