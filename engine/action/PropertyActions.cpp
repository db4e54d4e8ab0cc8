/*
 * Tweens node properties by linear interpolation. Starting an action records the node's current
 * value, and the inherited step() then calls update(t), which works out the property from that
 * recorded value and t. Nothing accumulates from frame to frame, so the result does not depend on
 * the frame rate, but a change made to the same property by other code is overwritten at the next
 * update. The base startWithTarget() must run too, as it sets target_ and rewinds the clock.
 */
#include "engine/action/PropertyActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"

namespace eng {

// ---- position -------------------------------------------------------------------------------
MoveTo* MoveTo::create(double seconds, Vec2 to) { return createObject<MoveTo>(seconds, to); }
bool MoveTo::init(double seconds, Vec2 to) {
    to_ = to;
    return initWithDuration(seconds);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target ? target->getPosition() : Vec2{};
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(from_.lerp(to_, t));
}

MoveBy* MoveBy::create(double seconds, Vec2 by) { return createObject<MoveBy>(seconds, by); }
bool MoveBy::init(double seconds, Vec2 by) {
    by_ = by;
    return initWithDuration(seconds);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target ? target->getPosition() : Vec2{};
}
void MoveBy::update(float t) {
    // This sets an absolute position, so two of these running on one node do not add up: the one
    // updated last in a frame wins.
    if (target_) target_->setPosition(from_ + by_ * t);
}

// ---- scale ----------------------------------------------------------------------------------
ScaleTo* ScaleTo::create(double seconds, float scale) { return createObject<ScaleTo>(seconds, scale, scale); }
ScaleTo* ScaleTo::create(double seconds, float sx, float sy) { return createObject<ScaleTo>(seconds, sx, sy); }
bool ScaleTo::init(double seconds, float sx, float sy) {
    toX_ = sx;
    toY_ = sy;
    return initWithDuration(seconds);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The recorded scales keep their old values without a target, which does no harm because
    // update() then returns early.
    if (!target) return;
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}

ScaleBy* ScaleBy::create(double seconds, float f) { return createObject<ScaleBy>(seconds, f, f); }
ScaleBy* ScaleBy::create(double seconds, float fx, float fy) { return createObject<ScaleBy>(seconds, fx, fy); }
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end scale is worked out at each start, after the base has read the current one, and
    // replaces the value given to init(). Multiplying by 1.5 from scale 2 ends at 3, and running
    // it again ends at 4.5.
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

// ---- rotation -------------------------------------------------------------------------------
RotateTo* RotateTo::create(double seconds, float degrees) { return createObject<RotateTo>(seconds, degrees); }
bool RotateTo::init(double seconds, float degrees) {
    to_ = degrees;
    return initWithDuration(seconds);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target ? std::fmod(target->getRotation(), 360.0f) : 0;
    // Both values are reduced to less than one turn, so a single correction of 360 brings the
    // difference within -180..180. From 350 to 10 the difference is -340, which becomes 20, and
    // the node ends at 370 rather than 10. A half turn keeps its sign.
    diff_ = std::fmod(to_ - from_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(from_ + diff_ * t);
}

RotateBy* RotateBy::create(double seconds, float degrees) { return createObject<RotateBy>(seconds, degrees); }
bool RotateBy::init(double seconds, float degrees) {
    by_ = degrees;
    return initWithDuration(seconds);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike RotateTo, nothing is wrapped here, so 720 degrees really makes two turns.
    from_ = target ? target->getRotation() : 0;
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(from_ + by_ * t);
}

// ---- opacity --------------------------------------------------------------------------------
FadeTo* FadeTo::create(double seconds, int opacity) { return createObject<FadeTo>(seconds, opacity); }
bool FadeTo::init(double seconds, int opacity) {
    to_ = std::clamp(opacity, 0, 255);
    return initWithDuration(seconds);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target ? target->getOpacity() : 255;
}
void FadeTo::update(float t) {
    // Rounds instead of truncating: halfway from 255 to 0 is 127.5, which gives 128.
    if (target_) target_->setOpacity(static_cast<int>(std::lround(from_ + (to_ - from_) * t)));
}

FadeIn* FadeIn::create(double seconds) {
    auto* a = new (std::nothrow) FadeIn();
    if (!a) return nullptr;
    // The result can be ignored because initWithDuration() always returns true. The fade begins at
    // the node's current opacity, not at 0, so a node that is already opaque shows no change.
    a->init(seconds, 255);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::create(double seconds) {
    auto* a = new (std::nothrow) FadeOut();
    if (!a) return nullptr;
    a->init(seconds, 0);
    a->autorelease();
    return a;
}

// ---- progress -------------------------------------------------------------------------------
ProgressTo* ProgressTo::create(double seconds, float percent) { return createObject<ProgressTo>(seconds, percent); }
bool ProgressTo::init(double seconds, float percent) {
    to_ = std::clamp(percent, 0.0f, 100.0f);
    return initWithDuration(seconds);
}
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* bar = dynamic_cast<ProgressTimer*>(target);
    // On a node that is not a ProgressTimer the action still takes its full time, so the timing of
    // a sequence around it stays the same.
    from_ = bar ? bar->getPercentage() : 0;
}
void ProgressTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace eng
