/*
 * Keeps a texture together with the part of it to show, and hands both to the renderer as uv
 * coordinates spread over the node's content size. Both ways of setting a texture end in the
 * pointer overload of setTexture(), which resets the rectangle to the whole image. A sub-rectangle
 * therefore has to be set after the texture, never before it.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create(const std::string& file) { return createObject<Sprite>(file); }
Sprite* Sprite::createWithTexture(Texture2D* texture) { return createObject<Sprite>(texture); }
Sprite* Sprite::create() { return createObject<Sprite>(); }

bool Sprite::init() { return true; }

bool Sprite::init(const std::string& file) { return setTexture(file); }

bool Sprite::init(Texture2D* texture) {
    setTexture(texture);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) {
        log(LogLevel::Error, "Sprite: no image \"%s\"", file.c_str());
        return false;
    }
    setTexture(texture);
    // Stored last because the pointer overload clears file_; set earlier, the name would be lost.
    file_ = file;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    file_.clear();
    const Size size = texture ? texture->getContentSize() : Size{};
    rect_ = Rect{0, 0, size.width, size.height};
    setContentSize(size);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

Rect Sprite::uvRect() const {
    // Returning the full unit square here also keeps the divisions below from dividing by zero.
    if (!texture_ || texture_->getPixelsWide() == 0 || texture_->getPixelsHigh() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture_->getPixelsWide());
    const float h = static_cast<float>(texture_->getPixelsHigh());
    // A 64x32 rect at (64, 0) in a 256x128 texture gives origin (0.25, 0) and size (0.25, 0.25);
    // flipped in x, the origin moves to 0.5 and the width becomes -0.25.
    Rect uv{rect_.origin.x / w, rect_.origin.y / h, rect_.size.width / w, rect_.size.height / h};
    // A negative extent mirrors the image; renderers walk uv from origin by size.
    if (flipX_) { uv.origin.x += uv.size.width; uv.size.width = -uv.size.width; }
    if (flipY_) { uv.origin.y += uv.size.height; uv.size.height = -uv.size.height; }
    return uv;
}

bool Sprite::drawnArea(Rect& area) const {
    area = {Vec2{}, getContentSize()};
    return true;
}

// Additive blending adds to what lies beneath, so even an opaque image does not hide it.
bool Sprite::coversDrawnArea(uint8_t displayedOpacity) const {
    // Known only once decoded: an image not yet decoded covers nothing.
    return texture_ && texture_->isOpaque() && displayedOpacity == 255 && blend_ != BlendMode::Additive;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    if (!texture_ || displayedOpacity == 0) return;
    const Color3B c = getColor();
    renderer.drawTexture(texture_.get(), uvRect(), getContentSize(), toWorld, {c.r, c.g, c.b, displayedOpacity},
                         blend_);
}

}  // namespace eng
