#include "engine/render/Occlusion.h"

#include <algorithm>

namespace eng {

namespace {
// Pieces a rectangle may be cut into on its way through the covers before it counts as seen:
// bounds the work of a frame with many covers (a real frame has one or two).
constexpr int kMaxPieces = 64;

bool inside(const Rect& r, const Rect& c) {
    return r.getMinX() >= c.getMinX() && r.getMaxX() <= c.getMaxX() && r.getMinY() >= c.getMinY() &&
           r.getMaxY() <= c.getMaxY();
}

bool overlaps(const Rect& r, const Rect& c) {
    return r.getMinX() < c.getMaxX() && c.getMinX() < r.getMaxX() && r.getMinY() < c.getMaxY() &&
           c.getMinY() < r.getMaxY();
}

// True when `r` lies within the union of covers[from..]; `budget` counts the pieces looked at.
bool coveredBy(const Rect& r, const std::vector<Rect>& covers, size_t from, int& budget) {
    if (r.size.width <= 0 || r.size.height <= 0) return true;
    if (--budget < 0) return false;
    for (size_t i = from; i < covers.size(); ++i) {
        const Rect& c = covers[i];
        if (!overlaps(r, c)) continue;
        if (inside(r, c)) return true;
        // What of `r` lies outside `c`: a band below and above it, and left and right of it
        // between those; each must be covered by the covers after this one.
        const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
        const float cy0 = std::max(y0, c.getMinY()), cy1 = std::min(y1, c.getMaxY());
        const Rect rest[4] = {{x0, y0, x1 - x0, cy0 - y0},
                              {x0, cy1, x1 - x0, y1 - cy1},
                              {x0, cy0, std::max(0.0f, c.getMinX() - x0), cy1 - cy0},
                              {std::min(x1, c.getMaxX()), cy0, x1 - std::min(x1, c.getMaxX()), cy1 - cy0}};
        for (const Rect& piece : rest)
            if (!coveredBy(piece, covers, i + 1, budget)) return false;
        return true;
    }
    return false;
}
}  // namespace

std::vector<bool> hiddenUnderLaterDraws(const std::vector<DrawCoverage>& draws) {
    std::vector<bool> hidden(draws.size(), false);
    std::vector<Rect> later;  // the covers of the draws after the one looked at, nearest first
    for (size_t i = draws.size(); i-- > 0;) {
        const DrawCoverage& d = draws[i];
        int budget = kMaxPieces;
        if (d.bounded && !later.empty() && coveredBy(d.bounds, later, 0, budget)) {
            hidden[i] = true;
            continue;  // unseen, so what it covers is not its to cover either
        }
        if (d.covers && d.cover.size.width > 0 && d.cover.size.height > 0) later.insert(later.begin(), d.cover);
    }
    return hidden;
}

}  // namespace eng
