#include "engine/core/Scheduler.h"

#include <algorithm>

namespace eng {

void Scheduler::schedule(const void* owner, const std::string& key, Callback fn, double interval, bool paused) {
    for (Entry& e : entries_) {
        if (e.live && e.owner == owner && e.key == key) {
            e.fn = std::move(fn);
            e.interval = interval;
            return;
        }
    }
    entries_.push_back({owner, key, std::move(fn), interval, 0, paused, true, true});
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
    for (Entry& e : entries_) e.fresh = false;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (!entries_[i].live || entries_[i].paused || entries_[i].fresh) continue;
        Callback fn;
        double step = dt;
        Entry& e = entries_[i];
        if (e.interval > 0) {
            e.elapsed += dt;
            if (e.elapsed + 1e-9 < e.interval) continue;
            step = e.elapsed;
            e.elapsed = 0;
        }
        fn = e.fn;  // the callback may unschedule itself or schedule others (the vector may grow)
        fn(step);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }),
                   entries_.end());
}

void Scheduler::unscheduleAll() { entries_.clear(); }

}  // namespace eng
