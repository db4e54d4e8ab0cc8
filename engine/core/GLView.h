#pragma once
// The view: the device's frame in pixels and how the design space maps onto it.
//
// Under the exact-fit policy the design space is stretched to the whole frame, each axis on
// its own, so the visible size is always the design size and the visible origin (0, 0).
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {

enum class ResolutionPolicy { ExactFit, ShowAll, NoBorder };

class GLView : public Ref {
public:
    /// A view named `name` with a frame of `frame` device pixels (default 640 x 960).
    static GLView* create(const std::string& name, Size frame = {640, 960});
    bool init(const std::string& name, Size frame);
    const std::string& getViewName() const { return name_; }
    void setFrameSize(Size frame);
    /// The device's frame in pixels.
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// Pixels per design unit on each axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// A point in view coordinates (pixels, origin top-left) in design space (origin bottom-left).
    Vec2 viewToDesign(Vec2 view) const;
    /// A design-space point in view coordinates.
    Vec2 designToView(Vec2 design) const;

private:
    void updateScale();
    std::string name_;
    Size frame_{640, 960};
    Size design_{640, 960};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace eng
