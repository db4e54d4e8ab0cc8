#pragma once
// Draws a frame need not make: those whose whole drawing ends up under opaque drawing that
// comes later in the same frame (a loading picture laid over a scene, say), so nothing of
// them can be seen. Pure geometry in design units; the caller says where each draw lands.
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {

/// Where one draw of a frame lands and what it paints over completely, in design units.
struct DrawCoverage {
    bool bounded = false;  ///< the draw stays within `bounds`
    Rect bounds;
    bool covers = false;   ///< every point of `cover` ends up the draw's own, whatever lay beneath
    Rect cover;
};

/// For each draw (in drawing order), true when it stays within what later draws cover, alone
/// or together (two that meet edge to edge). A draw that cannot say where it lands is drawn.
std::vector<bool> hiddenUnderLaterDraws(const std::vector<DrawCoverage>& draws);

}  // namespace eng
