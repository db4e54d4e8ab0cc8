/*
 * Keeps the mapping between the device's frame and the design space. Changing either side
 * recomputes the two scales, which the visible-area queries and both point conversions then read.
 * Non-positive sizes are ignored on both sides, so the scales used as divisors never come from a
 * zero size.
 */
#include "engine/core/GLView.h"

#include <algorithm>

namespace eng {

GLView* GLView::create(const std::string& name, Size frame) { return createObject<GLView>(name, frame); }

bool GLView::init(const std::string& name, Size frame) {
    name_ = name;
    setFrameSize(frame);
    return true;
}

void GLView::setFrameSize(Size frame) {
    // A zero-sized frame (a minimised window) keeps the last usable mapping.
    if (frame.width <= 0 || frame.height <= 0) return;
    frame_ = frame;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    design_ = {width, height};
    policy_ = policy;
    updateScale();
}

void GLView::updateScale() {
    scaleX_ = frame_.width / design_.width;
    scaleY_ = frame_.height / design_.height;
    // With a 1080 x 1920 frame and a 640 x 960 design the raw scales are 1.6875 and 2. ShowAll
    // takes 1.6875 and leaves 150 pixel bars above and below; NoBorder takes 2 and crops the
    // sides.
    if (policy_ == ResolutionPolicy::ShowAll) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    if (policy_ == ResolutionPolicy::NoBorder) scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
}

Size GLView::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return design_;
    // In that NoBorder case the visible width is 1080 / 2 = 540, so the visible origin is x = 50.
    return {std::min(design_.width, frame_.width / scaleX_), std::min(design_.height, frame_.height / scaleY_)};
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder) return {};
    Size v = getVisibleSize();
    return {(design_.width - v.width) / 2, (design_.height - v.height) / 2};
}

Vec2 GLView::viewToDesign(Vec2 view) const {
    // Letterboxing (ShowAll) centres the design space in the frame.
    const float offX = (frame_.width - design_.width * scaleX_) / 2;
    const float offY = (frame_.height - design_.height * scaleY_) / 2;
    return {(view.x - offX) / scaleX_, design_.height - (view.y - offY) / scaleY_};
}

Vec2 GLView::designToView(Vec2 design) const {
    // Must mirror viewToDesign; the offset is negative where NoBorder crops.
    const float offX = (frame_.width - design_.width * scaleX_) / 2;
    const float offY = (frame_.height - design_.height * scaleY_) / 2;
    return {design.x * scaleX_ + offX, (design_.height - design.y) * scaleY_ + offY};
}

}  // namespace eng
