#pragma once
// Points, sizes, rectangles and 2D affine transforms, in design units (640 x 960 space).
//
// Sections: Vec2 · Size · Rect · AffineTransform
#include <cmath>

namespace eng {

// ---- Vec2 -----------------------------------------------------------------------------------
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    /// Length of the vector, in units.
    float length() const { return std::sqrt(x * x + y * y); }
    /// Distance to another point, in units.
    float distance(Vec2 o) const { return (*this - o).length(); }
    /// Component-wise linear interpolation: t = 0 gives this, t = 1 gives `to`.
    constexpr Vec2 lerp(Vec2 to, float t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};
using Point = Vec2;
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

// ---- Size -----------------------------------------------------------------------------------
struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

// ---- Rect -----------------------------------------------------------------------------------
struct Rect {
    Vec2 origin;  ///< lower-left corner
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    /// True when `p` lies inside or on the edge.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    /// True when the two rectangles overlap (touching edges count).
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// ---- AffineTransform ------------------------------------------------------------------------
/// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Clockwise rotation in degrees (the screen's convention: positive turns right).
    static AffineTransform rotation(float degrees);
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This transform after `first`: result(p) = this(first(p)).
    AffineTransform after(const AffineTransform& first) const;
    /// The inverse; the identity when the transform is singular (a node scaled to 0).
    AffineTransform inverse() const;
    /// Axis-aligned box around the transformed rectangle.
    Rect applyRect(const Rect& r) const;
};

}  // namespace eng
