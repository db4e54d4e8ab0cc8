#pragma once
// Per-frame callbacks of nodes and services (particle systems, scene-level updates).
//
// Callbacks are keyed by (owner, key). A callback scheduled during a frame first runs in the
// next frame. Callbacks of an owner are paused while the owner is not in the running tree.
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
    /// Run the due callbacks, in the order they were scheduled.
    void update(double dt);
    /// Drop everything.
    void unscheduleAll();

private:
    struct Entry {
        const void* owner;
        std::string key;
        Callback fn;
        double interval;
        double elapsed = 0;
        bool paused = false;
        bool live = true;
        bool fresh = true;  // scheduled during this frame
    };
    std::vector<Entry> entries_;
};

}  // namespace eng
