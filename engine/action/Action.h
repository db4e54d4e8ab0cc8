#pragma once
// Actions: things that happen to a node over time.
//
// Sections: Action · ActionInstant · ActionInterval · composition (Sequence, Spawn, Repeat,
//           RepeatForever, EaseCubicInOut)
//
// Every action is a step function: `step(delta)` advances it by up to `delta` seconds, takes
// away from `delta` the time it used, and returns true when it has finished. A sequence hands
// what is left to its next action in the same frame, so a chain of waits never drifts.
// Elapsed time is a double; an interval finishes in the first frame whose elapsed time
// reaches its duration within kTimeTolerance.
//
// The same action object may run twice on one node (two entries in the action manager); it
// is then stepped twice per frame and so runs at double speed. That is deliberate: content
// authored for it relies on it.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Node;

/// Elapsed times within this many seconds of a duration count as having reached it.
inline constexpr double kTimeTolerance = 1e-6;

// ---- Action ---------------------------------------------------------------------------------
class Action : public Ref {
public:
    /// Bind to a node and reset to the beginning.
    virtual void startWithTarget(Node* target);
    /// Advance by up to `delta` seconds; subtract the time used; true when finished.
    virtual bool step(double& delta) = 0;
    /// Called once when the action ends or is stopped.
    virtual void stop();
    /// Total length in seconds (0 for instant actions, infinity for forever).
    virtual double getDuration() const { return 0; }
    /// True between startWithTarget() and stop().
    bool isRunning() const { return running_; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // not retained here: the action manager retains running targets
    bool running_ = false;
    int tag_ = -1;
};

// ---- ActionInstant --------------------------------------------------------------------------
/// An action that happens at once and uses no time.
class ActionInstant : public Action {
public:
    bool step(double& delta) override;
protected:
    virtual void execute() = 0;
};

/// Calls a function once.
class CallFunc : public ActionInstant {
public:
    /// The function runs on the main thread during the frame the action is reached.
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn) { fn_ = std::move(fn); return true; }
protected:
    void execute() override;
    std::function<void()> fn_;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
protected:
    void execute() override;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
protected:
    void execute() override;
};

/// Removes the target from its parent, with clean-up (its actions stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
protected:
    void execute() override;
};

// ---- ActionInterval -------------------------------------------------------------------------
/// An action with a duration that maps elapsed time onto progress 0..1.
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    bool step(double& delta) override;
    double getDuration() const override { return duration_; }
    /// Apply progress t in 0..1 (0 = start, 1 = end).
    virtual void update(float t) {}
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(double seconds);
    double duration_ = 0;
    double elapsed_ = 0;
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    /// `seconds`: typically 0.1 to 5.
    static DelayTime* create(double seconds);
    bool init(double seconds) { return initWithDuration(seconds); }
};

// ---- composition ----------------------------------------------------------------------------
/// Runs actions one after the other; the time one leaves over goes to the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    bool init(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    bool step(double& delta) override;
    void stop() override;
    ~Sequence() override;
private:
    std::vector<Action*> actions_;  // retained
    size_t index_ = 0;
};

/// Runs actions together; finishes when the longest has.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    bool init(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    bool step(double& delta) override;
    void update(float t) override;
    void stop() override;
    ~Spawn() override;
private:
    std::vector<Action*> actions_;  // retained
    std::vector<bool> done_;
};

/// Runs an action a number of times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    bool step(double& delta) override;
    void stop() override;
    ~Repeat() override;
private:
    Action* inner_ = nullptr;  // retained
    unsigned times_ = 0;
    unsigned done_ = 0;
};

/// Runs an action again and again; never finishes by itself.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    bool init(Action* action);
    void startWithTarget(Node* target) override;
    bool step(double& delta) override;
    void stop() override;
    double getDuration() const override;
    ~RepeatForever() override;
private:
    Action* inner_ = nullptr;  // retained
};

/// Cubic ease-in-out of an interval action: slow start, fast middle, slow end.
class EaseCubicInOut : public ActionInterval {
public:
    static EaseCubicInOut* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ~EaseCubicInOut() override;
    /// The easing curve itself, t in 0..1.
    static float ease(float t);
private:
    ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace eng
