/*
 * Builds rotations, chains and inverts affine transforms, and finds the box around a transformed
 * rectangle. The inverse works in double precision and narrows to float only when storing its
 * results.
 */
#include "engine/math/Geometry.h"

#include <algorithm>

namespace eng {

AffineTransform AffineTransform::rotation(float degrees) {
    // Positive degrees turn clockwise on screen, as artists expect from a scene editor.
    const double r = -static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(r));
    const float sn = static_cast<float>(std::sin(r));
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::after(const AffineTransform& f) const {
    // Order matters: translation(10, 0) after scale(2, 2) takes (3, 0) to (16, 0), while the
    // reverse order gives (26, 0).
    return {a * f.a + c * f.b,        b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d,        a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // Catches near-singular transforms too: a scale of 1e-7 on both axes has determinant 1e-14 and
    // yields the identity.
    if (std::abs(det) < 1e-12) return identity();
    const double inv = 1.0 / det;
    AffineTransform r;
    r.a = static_cast<float>(d * inv);
    r.b = static_cast<float>(-b * inv);
    r.c = static_cast<float>(-c * inv);
    r.d = static_cast<float>(a * inv);
    r.tx = static_cast<float>((static_cast<double>(c) * ty - static_cast<double>(d) * tx) * inv);
    r.ty = static_cast<float>((static_cast<double>(b) * tx - static_cast<double>(a) * ty) * inv);
    return r;
}

Rect AffineTransform::applyRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // Starting from a real corner rather than zero keeps the origin out of the box. A 4 x 2
    // rectangle at (0, 0) turned by 90 degrees gives about origin (0, -4) and size 2 x 4.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
