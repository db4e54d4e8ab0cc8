#pragma once
// Per-frame callbacks of nodes and services (particle systems, scene-level updates).
//
// Callbacks are keyed by (owner, key). A callback scheduled during a frame (by an action, by
// another callback, by work from the main queue) first runs in the next frame. A callback with
// an interval keeps its phase: the time past one interval counts towards the next, so a
// callback every 0.11 s runs ten times in 1.1 s. Callbacks of an owner are paused while the
// owner is not in the running tree.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(double dt)>;
    /// Call `fn(dt)` every frame (`interval` 0) or every `interval` seconds, until unscheduled.
    void schedule(const void* owner, const std::string& key, Callback fn, double interval = 0, bool paused = false);
    /// Stop one callback.
    void unschedule(const void* owner, const std::string& key);
    /// Stop every callback of `owner`.
    void unscheduleAllForTarget(const void* owner);
    /// True when (owner, key) is scheduled.
    bool isScheduled(const void* owner, const std::string& key) const;
    void pauseTarget(const void* owner);
    void resumeTarget(const void* owner);
    /// A new frame begins: what is scheduled from now on waits for the next one.
    void beginFrame() { ++frame_; }
    /// Run the due callbacks, in the order they were scheduled; each gets the seconds since its
    /// previous run.
    void update(double dt);
    /// Drop everything.
    void unscheduleAll();

private:
    struct Entry {
        const void* owner;
        std::string key;
        Callback fn;
        double interval;
        unsigned long since;      // the frame it was scheduled in
        double sinceCall = 0;     // seconds since its previous run
        double phase = 0;         // seconds into the current interval
        bool paused = false;
        bool live = true;
    };
    std::vector<Entry> entries_;
    unsigned long frame_ = 0;
};

}  // namespace eng
