#pragma once
// Menus: a layer of tappable items. A touch that goes down on an enabled, visible item
// selects it; lifting the finger over the same item activates it (its tap callback runs).
//
// Sections: MenuItem · MenuItemImage · Menu
#include <functional>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace eng {

class Touch;

// ---- MenuItem -------------------------------------------------------------------------------
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    using Node::init;
    bool init(Callback callback);
    /// A disabled item ignores touches and shows its disabled image.
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    /// Run the tap callback (what a completed tap does).
    virtual void activate();
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// The item's rectangle in its parent's space (its bounding box).
    Rect rect() const { return getBoundingBox(); }

    MenuItem();

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// ---- MenuItemImage --------------------------------------------------------------------------
/// An item showing one of three images: normal, selected (while pressed), disabled.
class MenuItemImage : public MenuItem {
public:
    /// An item of images by file name; `disabled` may be "". Null when `normal` is missing.
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Callback callback);
    /// An item of sprites already made (`selected` and `disabled` may be null); null without `normal`.
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              Callback callback);
    bool init(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);
    /// Replace an image (the item keeps its size from the normal image).
    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void setEnabled(bool on) override;
    void selected() override;
    void unselected() override;

private:
    void replaceImage(Sprite*& slot, Sprite* sprite);
    void updateImages();

    Sprite* normal_ = nullptr;    // children
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

// ---- Menu -----------------------------------------------------------------------------------
/// A full-screen layer at the origin holding items; it claims touches that begin on an item.
class Menu : public Layer {
public:
    /// A menu of the given items (null items are skipped).
    static Menu* create();
    static Menu* create(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);
    /// When off, the menu ignores touches.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    /// The item under a design-space point, or null.
    MenuItem* itemForTouch(const Vec2& world) const;
    /// Lay the items out in a row, `padding` units apart, centred on the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);

    void onEnter() override;
    void onExit() override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);

    bool enabled_ = true;
    MenuItem* pressed_ = nullptr;  // a child; not retained
};

}  // namespace eng
