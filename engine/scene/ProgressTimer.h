#pragma once
// A progress node: shows part of a sprite according to a percentage (a loading bar).
//
// For the bar type, `midpoint` (0..1 of the sprite) is where the bar grows from and
// `barChangeRate` says which axes grow: (1, 0) grows along x only, the full height always
// showing. With midpoint (0, y) and rate (1, 0) the bar fills from left to right.
#include "engine/scene/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// A progress node over `sprite` (retained), empty (0 %), radial until told otherwise.
    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// Where the bar grows from, 0..1 on each axis (clamped).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    /// Which axes grow with the percentage: 0 = always full, 1 = grows (clamped to 0..1).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return rate_; }
    /// 0..100 (clamped).
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    Sprite* getSprite() const { return sprite_.get(); }
    /// The shown part of the sprite, in the sprite's own space (bar type; radial: all of it).
    Rect shownRect() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) override;
    void collectTextures(std::vector<Texture2D*>& out) const override {
        if (sprite_) sprite_->collectTextures(out);
    }

    ProgressTimer();

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percent_ = 0;
};

}  // namespace eng
