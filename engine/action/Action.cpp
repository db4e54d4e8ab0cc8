/*
 * Advances actions by handing a frame's time down a tree of them. Each step subtracts the time it
 * used from delta, so what a finished child leaves over can go to its successor in the same frame.
 * Plain intervals turn elapsed time into a call to update(t), while sequences, spawns and repeats
 * step their children directly. An action has to be started before it is stepped, and starting it
 * again rewinds it. Those composites also hold a reference to themselves while stepping and check
 * running_ before going on to another child step, because a child may run code that stops the
 * whole tree.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

// ---- Action ---------------------------------------------------------------------------------
void Action::startWithTarget(Node* target) {
    target_ = target;
    running_ = true;
}

void Action::stop() { running_ = false; }

bool ActionInstant::step(double& delta) {
    // delta is left untouched, so the next action in a sequence gets all of it in the same frame.
    // Once stopped, an instant still reports that it has finished but executes nothing.
    if (running_) execute();
    return true;
}

CallFunc* CallFunc::create(std::function<void()> fn) { return createObject<CallFunc>(std::move(fn)); }
void CallFunc::execute() {
    // Calling an empty std::function would throw, so a missing function makes this a no-op.
    if (fn_) fn_();
}

Show* Show::create() { return createObject<Show>(); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createObject<Hide>(); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() { return createObject<RemoveSelf>(); }
void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(true);
}

// ---- ActionInterval -------------------------------------------------------------------------
bool ActionInterval::initWithDuration(double seconds) {
    // NaN, infinite, zero and negative lengths all become 0, which makes the interval finish on
    // its first step.
    duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::step(double& delta) {
    const double remaining = duration_ - elapsed_;
    if (delta + kTimeTolerance >= remaining) {
        // With 0.1 s remaining and a delta of 0.25, 0.15 is passed on. The outer max matters when
        // the tolerance ends the interval slightly early: the difference is then just below zero,
        // and a negative delta must not reach the next action.
        delta = std::max(0.0, delta - std::max(0.0, remaining));
        elapsed_ = duration_;
        // The last update gets exactly 1, not a ratio just short of it, so the end value is
        // reached in full.
        update(1.0f);
        return true;
    }
    elapsed_ += delta;
    delta = 0;
    // The division cannot be by zero: a zero-length interval has nothing remaining and has already
    // finished in the branch above.
    update(static_cast<float>(elapsed_ / duration_));
    return false;
}

DelayTime* DelayTime::create(double seconds) { return createObject<DelayTime>(seconds); }

// ---- Sequence -------------------------------------------------------------------------------
namespace {
double totalDuration(const std::vector<Action*>& actions) {
    double sum = 0;
    for (Action* a : actions) sum += a->getDuration();
    return sum;
}
std::vector<Action*> retainAll(const std::vector<Action*>& in) {
    std::vector<Action*> out;
    for (Action* a : in) {
        // Nulls are dropped here, which is why the composites can use their children without
        // checking them. An action listed twice is retained twice, and releaseAll balances that.
        if (!a) continue;
        a->retain();
        out.push_back(a);
    }
    return out;
}
void releaseAll(std::vector<Action*>& actions) {
    for (Action* a : actions) a->release();
    actions.clear();
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return createObject<Sequence>(std::vector<Action*>(actions));
}
Sequence* Sequence::create(const std::vector<Action*>& actions) { return createObject<Sequence>(actions); }

bool Sequence::init(const std::vector<Action*>& actions) {
    actions_ = retainAll(actions);
    duration_ = totalDuration(actions_);
    return true;
}

Sequence::~Sequence() { releaseAll(actions_); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    index_ = 0;
    // Only the first child starts now. Later ones start when they are reached, so an action that
    // reads its start value from the node sees what its predecessors left there.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

bool Sequence::step(double& delta) {
    RefPtr<Sequence> keepAlive(this);  // a callback inside may stop and drop this sequence
    while (index_ < actions_.size()) {
        Action* current = actions_[index_];
        const double before = delta;
        const bool done = current->step(delta);
        elapsed_ += before - delta;
        if (!running_) return true;  // stopped from inside, e.g. by a callback
        if (!done) return false;
        current->stop();
        ++index_;
        if (index_ < actions_.size()) actions_[index_]->startWithTarget(target_);
    }
    return true;
}

void Sequence::stop() {
    // The child goes first, since the base stop() clears the running_ flag tested here. An index_
    // past the end means that every child has already been stopped by step().
    if (running_ && index_ < actions_.size() && actions_[index_]->isRunning()) actions_[index_]->stop();
    ActionInterval::stop();
}

// ---- Spawn ----------------------------------------------------------------------------------
Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return createObject<Spawn>(std::vector<Action*>(actions));
}

bool Spawn::init(const std::vector<Action*>& actions) {
    actions_ = retainAll(actions);
    duration_ = 0;
    for (Action* a : actions_) duration_ = std::max(duration_, a->getDuration());
    return true;
}

Spawn::~Spawn() { releaseAll(actions_); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_.assign(actions_.size(), false);
    for (Action* a : actions_) a->startWithTarget(target);
}

// Children run side by side, so each gets its own copy of delta and the smallest remainder is what
// the group leaves over. If two children finish with 0.3 and 0.1 left of a 0.5 delta, 0.4 was used
// and 0.1 is passed on. While any child is unfinished the whole delta counts as used.
bool Spawn::step(double& delta) {
    RefPtr<Spawn> keepAlive(this);
    double leftover = delta;
    bool allDone = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (done_[i]) continue;
        double mine = delta;
        if (actions_[i]->step(mine)) {
            done_[i] = true;
            actions_[i]->stop();
        } else {
            allDone = false;
        }
        leftover = std::min(leftover, mine);
        if (!running_) return true;
    }
    elapsed_ += delta - leftover;
    delta = allDone ? leftover : 0;
    return allDone;
}

// Reached when an outer action such as an ease drives the spawn by progress; step() does not call
// it. Children that are not intervals have no progress and are passed over.
void Spawn::update(float t) {
    for (Action* a : actions_) {
        if (auto* interval = dynamic_cast<ActionInterval*>(a)) interval->update(t);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // done_ is empty until the first start, so the size check makes stopping a spawn that
        // never started harmless to its children.
        if (i < done_.size() && !done_[i] && actions_[i]->isRunning()) actions_[i]->stop();
    }
    ActionInterval::stop();
}

// ---- Repeat ---------------------------------------------------------------------------------
Repeat* Repeat::create(Action* action, unsigned times) { return createObject<Repeat>(action, times); }

bool Repeat::init(Action* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    duration_ = action->getDuration() * times;
    return true;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    // With a count of zero the child is never started, and step() finishes at once with delta
    // unchanged.
    if (times_ > 0) inner_->startWithTarget(target);
}

bool Repeat::step(double& delta) {
    RefPtr<Repeat> keepAlive(this);
    while (done_ < times_) {
        if (!inner_->step(delta)) return false;
        if (!running_) return true;
        inner_->stop();
        ++done_;
        if (done_ < times_) inner_->startWithTarget(target_);
        // An instant body would spin here forever on a zero delta; it runs once a frame instead.
        if (inner_->getDuration() <= 0 && done_ < times_) return false;
    }
    return true;
}

void Repeat::stop() {
    if (done_ < times_ && inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

// ---- RepeatForever --------------------------------------------------------------------------
RepeatForever* RepeatForever::create(Action* action) { return createObject<RepeatForever>(action); }

bool RepeatForever::init(Action* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    // inner_ stays null when init() refused a null action.
    if (inner_) inner_->release();
}

// A sequence or spawn that contains this reports an infinite duration too, through its sum or
// maximum.
double RepeatForever::getDuration() const { return std::numeric_limits<double>::infinity(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

bool RepeatForever::step(double& delta) {
    RefPtr<RepeatForever> keepAlive(this);
    for (;;) {
        if (!inner_->step(delta)) return false;
        if (!running_) return true;
        inner_->stop();
        inner_->startWithTarget(target_);
        // Without this exit a zero-length child would loop endlessly, as it uses no time. Stopping
        // at zero delta leaves the restarted child for the next frame.
        if (inner_->getDuration() <= 0 || delta <= 0) return false;
    }
}

void RepeatForever::stop() {
    if (inner_->isRunning()) inner_->stop();
    Action::stop();
}

// ---- EaseCubicInOut -------------------------------------------------------------------------
EaseCubicInOut* EaseCubicInOut::create(ActionInterval* action) { return createObject<EaseCubicInOut>(action); }

bool EaseCubicInOut::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return initWithDuration(action->getDuration());
}

EaseCubicInOut::~EaseCubicInOut() {
    if (inner_) inner_->release();
}

// Two cubic halves that meet at 0.5: t = 0.25 gives 0.0625, and t = 0.75 gives 0.9375.
float EaseCubicInOut::ease(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

void EaseCubicInOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The child is started so that it has its target and start values, but it is never stepped:
    // the inherited step() keeps the time and update() passes on the eased progress.
    inner_->startWithTarget(target);
}

void EaseCubicInOut::update(float t) { inner_->update(ease(t)); }

void EaseCubicInOut::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace eng
