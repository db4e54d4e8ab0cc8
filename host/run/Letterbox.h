#pragma once
// A phone screen shown in a desktop window of any shape: the screen keeps its proportions at
// the largest scale that fits, centred, with plain bands where the window's shape differs.
// A point of the window maps back to the screen pixel drawn under it.
#include "engine/math/Geometry.h"

namespace host {

/// Where a `screen` (pixels) is shown inside a `window` (pixels): the largest rectangle of the
/// screen's proportions that fits, centred, in whole pixels (origin top-left). Empty when
/// either size is not positive.
eng::Rect letterbox(eng::Size screen, eng::Size window);

/// The screen pixel under the window point `p` (pixels, origin top-left) when the screen is
/// shown at `shown`; false when `p` lies in the bands. `clamp` pulls a point in the bands onto
/// the nearest screen edge instead (a finger dragged off the screen stays on its edge).
bool windowToScreen(eng::Vec2 p, const eng::Rect& shown, eng::Size screen, eng::Vec2& out, bool clamp = false);

}  // namespace host
