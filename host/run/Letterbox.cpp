/*
 * Works out where a phone screen lands in a window and maps window points back through that
 * rectangle.
 */
#include "host/run/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace host {

eng::Rect letterbox(eng::Size screen, eng::Size window) {
    if (screen.width <= 0 || screen.height <= 0 || window.width <= 0 || window.height <= 0) return eng::Rect::ZERO;
    // The smaller ratio fits both ways: 640x960 in a 1280x960 window has ratios 2 and 1, so it is
    // shown at 1, starting at x = 320.
    const float scale = std::min(window.width / screen.width, window.height / screen.height);
    // Whole pixels, so the picture is not resampled across a half-covered column.
    const float w = std::max(1.0f, std::round(screen.width * scale));
    const float h = std::max(1.0f, std::round(screen.height * scale));
    return {std::floor((window.width - w) / 2), std::floor((window.height - h) / 2), w, h};
}

bool windowToScreen(eng::Vec2 p, const eng::Rect& shown, eng::Size screen, eng::Vec2& out, bool clamp) {
    // An empty rectangle from letterbox stops here, even with clamp, before it can divide by zero.
    if (shown.size.width <= 0 || shown.size.height <= 0) return false;
    float u = (p.x - shown.origin.x) / shown.size.width;
    float v = (p.y - shown.origin.y) / shown.size.height;
    const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    if (!inside && !clamp) return false;
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    out = {u * screen.width, v * screen.height};
    return true;
}

}  // namespace host
