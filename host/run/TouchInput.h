#pragma once
// One finger for the desktop host: the mouse in a window, script lines headless.
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/math/Geometry.h"

namespace host {

class TouchInput {
public:
    /// Phases at a design-space point (640 x 960, origin bottom-left).
    void down(eng::Vec2 design);
    void move(eng::Vec2 design);
    void up(eng::Vec2 design);
    /// Phases at a point of the view (device pixels, origin top-left), as the mouse gives them.
    void downInView(eng::Vec2 view);
    void moveInView(eng::Vec2 view);
    void upInView(eng::Vec2 view);
    bool isDown() const { return touch_.get() != nullptr; }
    /// The back key: pressed and released.
    static void pressBack();

private:
    eng::RefPtr<eng::Touch> touch_;
    int nextId_ = 0;
};

}  // namespace host
