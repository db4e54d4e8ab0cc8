#pragma once
// Interval actions that tween one property of their target.
//
// Sections: position · scale · rotation · opacity · progress
//
// "To" actions read the start value when they start, so the same action can be reused;
// "By" actions add a relative change.
#include "engine/action/Action.h"
#include "engine/math/Geometry.h"

namespace eng {

// ---- position -------------------------------------------------------------------------------
class MoveTo : public ActionInterval {
public:
    /// Move to `to` (parent coordinates, units) in `seconds`.
    static MoveTo* create(double seconds, Vec2 to);
    bool init(double seconds, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Vec2 from_, to_;
};

class MoveBy : public ActionInterval {
public:
    /// Move by `by` units in `seconds`.
    static MoveBy* create(double seconds, Vec2 by);
    bool init(double seconds, Vec2 by);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Vec2 from_, by_;
};

// ---- scale ----------------------------------------------------------------------------------
class ScaleTo : public ActionInterval {
public:
    /// Scale uniformly to `scale` (1 = natural size) in `seconds`.
    static ScaleTo* create(double seconds, float scale);
    /// Scale each axis to its own value in `seconds`.
    static ScaleTo* create(double seconds, float scaleX, float scaleY);
    bool init(double seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    /// Multiply the scale by `factor` in `seconds`.
    static ScaleBy* create(double seconds, float factor);
    static ScaleBy* create(double seconds, float factorX, float factorY);
    void startWithTarget(Node* target) override;
private:
    float byX_ = 1, byY_ = 1;
public:
    bool init(double seconds, float fx, float fy) { byX_ = fx; byY_ = fy; return ScaleTo::init(seconds, fx, fy); }
};

// ---- rotation -------------------------------------------------------------------------------
class RotateTo : public ActionInterval {
public:
    /// Rotate to `degrees` (clockwise) in `seconds`, the short way round.
    static RotateTo* create(double seconds, float degrees);
    bool init(double seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float from_ = 0, to_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    /// Rotate by `degrees` (clockwise) in `seconds`.
    static RotateBy* create(double seconds, float degrees);
    bool init(double seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float from_ = 0, by_ = 0;
};

// ---- opacity --------------------------------------------------------------------------------
class FadeTo : public ActionInterval {
public:
    /// Fade to `opacity` (0..255) in `seconds`.
    static FadeTo* create(double seconds, int opacity);
    bool init(double seconds, int opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    int from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    /// Fade to fully opaque in `seconds`.
    static FadeIn* create(double seconds);
};

class FadeOut : public FadeTo {
public:
    /// Fade to fully transparent in `seconds`.
    static FadeOut* create(double seconds);
};

// ---- progress -------------------------------------------------------------------------------
/// Drives a ProgressTimer's percentage; does nothing on other nodes.
class ProgressTo : public ActionInterval {
public:
    /// Fill to `percent` (0..100) in `seconds`.
    static ProgressTo* create(double seconds, float percent);
    bool init(double seconds, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float from_ = 0, to_ = 0;
};

}  // namespace eng
