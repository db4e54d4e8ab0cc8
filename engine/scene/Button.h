#pragma once
// A button: a node showing one of three images that handles its own taps.
//
// Sections: creation · images · state · drawing
//
// While running it listens to touches: a touch that begins inside its content rectangle,
// while it and its ancestors are visible and it is enabled, is claimed and swallowed (no
// listener behind it sees it). The pressed image shows while the finger is held inside; lifting
// the finger inside fires the click callbacks, lifting it outside (or a cancel) does nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class Touch;

class Button : public Node {
public:
    using ClickCallback = std::function<void(Ref* sender)>;

    // ---- creation ---------------------------------------------------------------------------
    /// A button of image files; `pressed` and `disabled` may be "" (the normal image shows).
    /// Null (and an error) when an image named is missing.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    using Node::init;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    // ---- images -----------------------------------------------------------------------------
    /// Replace the normal image; the content size follows it. False (image kept) when missing.
    bool loadTextureNormal(const std::string& file);
    /// Replace the pressed image ("" = none). False (image kept) when missing.
    bool loadTexturePressed(const std::string& file);
    /// Replace the disabled image ("" = none). False (image kept) when missing.
    bool loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return normalFile_; }
    const std::string& getPressedFile() const { return pressedFile_; }
    const std::string& getDisabledFile() const { return disabledFile_; }
    /// The texture drawn now (normal, pressed or disabled).
    Texture2D* getShownTexture() const;

    // ---- state ------------------------------------------------------------------------------
    /// A disabled button shows its disabled image and ignores touches.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// True while a claimed finger is held inside the button.
    bool isHighlighted() const { return highlighted_; }
    /// Add a callback run on every completed tap (the sender is the button).
    void addClickEventListener(ClickCallback fn) { clicks_.push_back(std::move(fn)); }
    /// Swallow claimed touches (default true); takes effect at once.
    void setSwallowTouches(bool on);

    // ---- drawing ----------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) override;
    void collectTextures(std::vector<Texture2D*>& out) const override {
        for (Texture2D* t : {normal_.get(), pressed_.get(), disabled_.get()})
            if (t) out.push_back(t);
    }
    void onEnter() override;
    void onExit() override;

    Button();

private:
    bool loadInto(RefPtr<Texture2D>& slot, std::string& name, const std::string& file);
    bool hit(const Touch* touch) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();

    RefPtr<Texture2D> normal_, pressed_, disabled_;
    std::string normalFile_, pressedFile_, disabledFile_;
    std::vector<ClickCallback> clicks_;
    RefPtr<EventListenerTouchOneByOne> listener_;  // while running
    bool enabled_ = true;
    bool tracking_ = false;     // a touch is claimed
    bool highlighted_ = false;  // ... and is inside
    bool swallow_ = true;
};

}  // namespace eng
