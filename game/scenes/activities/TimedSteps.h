#pragma once
// A chain of timed steps as data: rows of a delay and a member function, run on the scene's
// layer as one action sequence, so a changed time is one number and leaving the scene stops
// what has not run yet.
#include <span>
#include <vector>

#include "engine/action/Action.h"

/// A step of a timed chain on `Owner`: `delay` seconds after the step before, call `run`.
template <class Owner>
struct TimedStep {
    double delay;
    void (Owner::*run)();
};

/// Run `steps` on `owner` (a node) one after the other; a step with no delay follows the one
/// before in the same frame.
template <class Owner>
void runTimedSteps(Owner* owner, std::span<const TimedStep<Owner>> steps) {
    std::vector<eng::Action*> actions;
    for (const TimedStep<Owner>& step : steps) {
        if (step.delay > 0) actions.push_back(eng::DelayTime::create(step.delay));
        void (Owner::*run)() = step.run;
        actions.push_back(eng::CallFunc::create([owner, run] { (owner->*run)(); }));
    }
    owner->runAction(eng::Sequence::create(actions));
}
