#pragma once
// One finger on the screen.
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {

class Touch : public Ref {
public:
    static Touch* create(int id) { return createObject<Touch>(id); }
    bool init(int id) { id_ = id; return true; }
    int getId() const { return id_; }
    /// Where the finger is, in design space (640 x 960, origin bottom-left).
    Vec2 getLocation() const { return location_; }
    /// Where it was on the previous event, in design space.
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where it went down, in design space.
    Vec2 getStartLocation() const { return start_; }
    /// Where the finger is in view coordinates (device pixels, origin top-left).
    Vec2 getLocationInView() const { return view_; }
    /// Movement since the previous event, in design units.
    Vec2 getDelta() const { return location_ - previous_; }

    void setTouchInfo(Vec2 view, Vec2 design, bool begin) {
        view_ = view;
        previous_ = begin ? design : location_;
        location_ = design;
        if (begin) start_ = design;
    }

private:
    int id_ = 0;
    Vec2 view_, location_, previous_, start_;
};

/// Key codes the game and the host use.
enum class KeyCode { None, Back, Escape, Backspace, Enter, Space, Menu, Left, Right, Up, Down, Other };

/// Accelerometer reading in g (1 = gravity), with a timestamp in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

}  // namespace eng
