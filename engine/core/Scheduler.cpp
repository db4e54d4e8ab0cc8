/*
 * Keeps callbacks in one vector and runs the due ones in order of insertion. Unscheduling only
 * marks an entry dead, and update() removes the dead ones after its loop, so callbacks may
 * schedule and unschedule freely while it walks by index. The frame counter stored in an entry
 * holds back what was added in the current frame.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"

namespace eng {

void Scheduler::schedule(const void* owner, const std::string& key, Callback fn, double interval, bool paused) {
    for (Entry& e : entries_) {
        if (e.live && e.owner == owner && e.key == key) {
            // A live entry is changed in place: it keeps its position, elapsed time and pause
            // state.
            e.fn = std::move(fn);
            e.interval = interval;
            return;
        }
    }
    entries_.push_back({owner, key, std::move(fn), interval, frame_, 0, 0, paused, true});
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
    for (Entry& e : entries_) {
        if (e.owner == owner && e.key == key) e.live = false;
    }
}

void Scheduler::unscheduleAllForTarget(const void* owner) {
    for (Entry& e : entries_) {
        if (e.owner == owner) e.live = false;
    }
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.live && e.owner == owner && e.key == key; });
}

void Scheduler::pauseTarget(const void* owner) {
    for (Entry& e : entries_) {
        if (e.owner == owner) e.paused = true;
    }
}

void Scheduler::resumeTarget(const void* owner) {
    for (Entry& e : entries_) {
        if (e.owner == owner) e.paused = false;
    }
}

void Scheduler::update(double dt) {
    const size_t count = entries_.size();
    // The count fixed beforehand leaves out entries added by callbacks; the second test ends the
    // loop if a callback empties the vector.
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.live || e.paused || e.since == frame_) continue;
        e.sinceCall += dt;
        if (e.interval > 0) {
            e.phase += dt;
            // With interval 0.11 and frames of 0.1, the first frame stops here; the second reaches
            // 0.2, runs with step 0.2 and leaves phase 0.09.
            if (e.phase + kTimeTolerance < e.interval) continue;
            // One run a frame at most: a long frame drops the whole intervals it spanned.
            e.phase = std::fmod(std::max(0.0, e.phase - e.interval), e.interval);
            // Rounding can leave a remainder of nearly a whole interval, which would cause an
            // extra run next frame.
            if (e.phase + kTimeTolerance >= e.interval) e.phase = 0;
        }
        const double step = e.sinceCall;
        e.sinceCall = 0;
        Callback fn = e.fn;  // the callback may unschedule itself or schedule others (the vector may grow)
        fn(step);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }),
                   entries_.end());
}

void Scheduler::unscheduleAll() { entries_.clear(); }

}  // namespace eng
