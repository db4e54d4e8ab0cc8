/*
 * Draws the part of a sprite that a percentage calls for. The setters clamp their input, shownRect
 * turns type, midpoint, rate and percentage into a rectangle in node space, and draw cuts the
 * matching piece out of the sprite's texture. The sprite is not added as a child: it supplies
 * texture, uv rectangle, colour and blend mode, while transform and opacity are the timer's own.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace eng {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createObject<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite) return false;
    sprite_ = sprite;
    // Copied once; later size changes of the sprite do not reach the timer.
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setMidpoint(const Vec2& m) { midpoint_ = {clamp01(m.x), clamp01(m.y)}; }
void ProgressTimer::setBarChangeRate(const Vec2& r) { rate_ = {clamp01(r.x), clamp01(r.y)}; }
void ProgressTimer::setPercentage(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::shownRect() const {
    const Size s = getContentSize();
    if (type_ == Type::Radial) return {0, 0, s.width * (percent_ > 0 ? 1.0f : 0.0f), s.height};
    const float alpha = percent_ / 100.0f;
    // An axis that does not change shows fully; one that does shows `alpha` of itself,
    // spread on both sides of the midpoint in proportion.
    const float ax = alpha * rate_.x + (1 - rate_.x);
    const float ay = alpha * rate_.y + (1 - rate_.y);
    // At 25 % with rate (1, 0), midpoint (0.5, 0.5) and width 200, ax is 0.25 and x runs from
    // 0.375 to 0.625: 50 units starting at 75. The y axis stays full.
    const float minX = midpoint_.x * (1 - ax), maxX = midpoint_.x + (1 - midpoint_.x) * ax;
    const float minY = midpoint_.y * (1 - ay), maxY = midpoint_.y + (1 - midpoint_.y) * ay;
    return {minX * s.width, minY * s.height, (maxX - minX) * s.width, (maxY - minY) * s.height};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    Texture2D* texture = sprite_ ? sprite_->getTexture() : nullptr;
    if (!texture || displayedOpacity == 0) return;
    const Rect shown = shownRect();
    // Also keeps the divisions by s below from meeting a zero size.
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    const Size s = getContentSize();
    // uv has its origin top-left while node space has it bottom-left.
    const Rect full = sprite_->uvRect();
    // With only the bottom quarter shown, v starts at 1 - 0.25 = 0.75 of the full height.
    const Rect uv{full.origin.x + full.size.width * (shown.origin.x / s.width),
                  full.origin.y + full.size.height * (1 - (shown.origin.y + shown.size.height) / s.height),
                  full.size.width * (shown.size.width / s.width), full.size.height * (shown.size.height / s.height)};
    const AffineTransform at = toWorld.after(AffineTransform::translation(shown.origin.x, shown.origin.y));
    const Color3B c = sprite_->getColor();
    renderer.drawTexture(texture, uv, shown.size, at, {c.r, c.g, c.b, displayedOpacity}, sprite_->getBlendMode());
}

}  // namespace eng
