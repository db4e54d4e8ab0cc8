#pragma once
// A timeline: named keyframe animations of a node tree, loaded from a scene file.
//
// Sections: data · Timeline (creation · playback · state · action)
//
// A timeline is an action. Run it on the root of the tree it animates; its tracks name nodes
// by path from that root ("a/b/c", "" = the root) and are looked up when it starts, so the
// same timeline data can drive any tree of the same shape (a character file's timeline run on
// the node that includes the character). Time goes at 60 frames a second. Running the same
// timeline object twice on a node steps it twice per frame, so it plays at double rate.
// A timeline that is not playing (paused, finished, or never started) writes nothing, so code
// may drive the nodes it animates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/math/Geometry.h"

namespace eng {

// ---- data -----------------------------------------------------------------------------------
/// Frames a second of every timeline.
inline constexpr double kTimelineFps = 60.0;

/// How a value moves from one key to the next.
enum class Ease { Linear, In, Out, InOut, Constant };

/// The node property a track drives.
enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Image };

/// One key: at `frame` the property is `value` (position, scale; x only for rotation and
/// opacity), `flag` (visible) or `image` (image file); `ease` shapes the way to the next key.
struct Keyframe {
    int frame = 0;
    Vec2 value;
    bool flag = false;
    std::string image;
    Ease ease = Ease::Linear;
};

/// The keys of one property of one node, in increasing frame order.
struct Track {
    std::string nodePath;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;
};

/// A named range of frames, `start <= end`.
struct AnimationRange {
    std::string name;
    int start = 0;
    int end = 0;
};

/// Everything a scene file says about its timeline; shared by every timeline made from it.
struct TimelineData {
    int duration = 0;  // frames
    std::vector<AnimationRange> animations;
    std::vector<Track> tracks;
};

/// Apply the easing curve to t in 0..1.
float applyEase(Ease ease, float t);
/// The value of `track` at a (fractional) frame.
Keyframe sampleTrack(const Track& track, double frame);

// ---- Timeline -------------------------------------------------------------------------------
class Timeline : public Action {
public:
    // ---- creation ---------------------------------------------------------------------------
    /// An empty timeline: no animations, plays nothing.
    static Timeline* create();
    /// A timeline over shared data (several timelines may play the same data independently).
    static Timeline* create(std::shared_ptr<const TimelineData> data);
    bool init() { return true; }
    bool init(std::shared_ptr<const TimelineData> data);
    /// A new, stopped timeline over the same data.
    Timeline* clone() const;

    // ---- playback ---------------------------------------------------------------------------
    /// Play the animation `name` from its first frame (applied at once); false, and a warning,
    /// when no animation has that name (the timeline then keeps doing what it did).
    bool play(const std::string& name, bool loop);
    /// Jump to `frame` (0..duration, clamped), apply it once and stop playing.
    void gotoFrameAndPause(int frame);
    /// Called once each time a play that does not loop reaches its last frame.
    void setAnimationEndCallback(std::function<void()> fn) { onEnd_ = std::move(fn); }

    // ---- state ------------------------------------------------------------------------------
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    /// The current frame, rounded down (0 before anything played).
    int getCurrentFrame() const;
    /// The exact (fractional) position in frames.
    double getFramePosition() const { return frame_; }
    /// The animation playing or last played ("" when none).
    const std::string& getCurrentAnimationName() const { return current_.name; }
    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
    /// Length of the whole timeline in frames.
    int getDurationInFrames() const { return data_ ? data_->duration : 0; }
    const TimelineData* getData() const { return data_.get(); }

    // ---- action -----------------------------------------------------------------------------
    /// Bind to the root of the animated tree (tracks are looked up under it).
    void startWithTarget(Node* target) override;
    /// Advance by `delta` seconds; never finishes by itself.
    bool step(double& delta) override;
    /// A timeline runs until it is removed.
    double getDuration() const override;

    Timeline();
    ~Timeline() override;

private:
    const AnimationRange* findAnimation(const std::string& name) const;
    void bindTracks();
    void applyFrame();
    void applyTrack(size_t index, double frame);

    std::shared_ptr<const TimelineData> data_;
    std::vector<WeakHandle<Node>> bound_;  // one per track; empty handle = not found
    std::vector<bool> warned_;             // a missing node or wrong type is reported once
    AnimationRange current_;
    double frame_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    bool pendingApply_ = false;  // a play or goto came before the timeline had a target
    std::function<void()> onEnd_;
};

}  // namespace eng
