/*
 * Plays keyframe animations by moving a fractional frame position forward and writing sampled
 * track values to nodes. startWithTarget resolves the path of each track into a node handle; after
 * that, step advances the position and applyFrame samples the tracks and sets the node properties.
 * A play or goto made before there is a target is remembered in pendingApply_ and written on
 * start. The keyframe data is only read here, while position, play state and node handles belong
 * to each timeline.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

/// Positions within this many frames of a whole frame count as that frame (the clock adds
/// 1/60 s steps in floating point).
constexpr double kFrameTolerance = kTimeTolerance * kTimelineFps;

const char* propertyName(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position: return "position";
        case TrackProperty::Scale: return "scale";
        case TrackProperty::Rotation: return "rotation";
        case TrackProperty::Opacity: return "opacity";
        case TrackProperty::Visible: return "visible";
        case TrackProperty::Image: return "image";
    }
    return "?";
}


}  // namespace

// ---- data -----------------------------------------------------------------------------------
float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The cubic curves mirror each other: at t = 0.5, In gives 0.125 (slow start) and Out gives
    // 0.875 (slow end).
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::In: return t * t * t;
        case Ease::Out: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOut: return EaseCubicInOut::ease(t);
        case Ease::Constant: return 0;
    }
    return t;
}

Keyframe sampleTrack(const Track& track, double frame) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    // Outside the keyed range the nearest end key holds. These two returns also guarantee that the
    // search below finds a key on both sides of the frame.
    if (frame <= keys.front().frame) return keys.front();
    if (frame >= keys.back().frame) return keys.back();
    // The last key at or before `frame`.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const Keyframe& k) { return f < k.frame; });
    // upper_bound skips keys that share a frame, so b.frame is strictly greater than a.frame and
    // the division below cannot be by zero.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const bool holds = track.property == TrackProperty::Visible || track.property == TrackProperty::Image ||
                       a.ease == Ease::Constant;
    if (holds) return a;
    // The ease of the earlier key shapes the segment. With keys at frames 10 and 20 valued 0 and
    // 100, frame 15 gives 50 for Linear and 12.5 for In.
    const float t = applyEase(a.ease, static_cast<float>((frame - a.frame) / (b.frame - a.frame)));
    Keyframe out = a;
    out.value = a.value + (b.value - a.value) * t;
    return out;
}

// ---- Timeline: creation ---------------------------------------------------------------------
Timeline::Timeline() = default;
Timeline::~Timeline() = default;

Timeline* Timeline::create() { return createObject<Timeline>(); }

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    return createObject<Timeline>(std::move(data));
}

bool Timeline::init(std::shared_ptr<const TimelineData> data) {
    data_ = std::move(data);
    return true;
}

// Shares the data only; position, play state and the end callback are not carried over.
Timeline* Timeline::clone() const { return data_ ? create(data_) : create(); }

// ---- Timeline: playback ---------------------------------------------------------------------
const AnimationRange* Timeline::findAnimation(const std::string& name) const {
    if (!data_) return nullptr;
    // With duplicate names the first one wins.
    for (const AnimationRange& a : data_->animations)
        if (a.name == name) return &a;
    return nullptr;
}

bool Timeline::play(const std::string& name, bool loop) {
    const AnimationRange* anim = findAnimation(name);
    if (!anim) {
        log(LogLevel::Warning, "Timeline: no animation \"%s\"; nothing plays", name.c_str());
        return false;
    }
    // A copy, so step reads its range from current_ without searching by name again.
    current_ = *anim;
    frame_ = anim->start;
    loop_ = loop;
    playing_ = true;
    applyFrame();
    return true;
}

void Timeline::gotoFrameAndPause(int frame) {
    // The clamp is to the whole timeline, not to the current animation, whose range and name stay
    // as they were. The end callback is not called.
    frame_ = std::clamp(frame, 0, getDurationInFrames());
    playing_ = false;
    applyFrame();
}

int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(frame_ + kFrameTolerance)); }

// ---- Timeline: action -----------------------------------------------------------------------
void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Binding comes before the pending apply because applyFrame writes only through the handles in
    // bound_.
    bindTracks();
    if (pendingApply_) applyFrame();
}

double Timeline::getDuration() const { return std::numeric_limits<double>::infinity(); }

bool Timeline::step(double& delta) {
    if (!playing_ || !data_) return false;
    frame_ += delta * kTimelineFps;
    const double whole = std::round(frame_);
    // Snapping keeps rounding errors from building up over many steps, so keys on whole frames are
    // hit exactly.
    if (std::abs(frame_ - whole) < kFrameTolerance) frame_ = whole;

    if (frame_ + kFrameTolerance >= current_.end) {
        if (loop_) {
            const double period = current_.end - current_.start;
            // Overshoot carries into the next round: for range 10 to 40, frame 41.5 becomes 11.5.
            // A range of zero length stays on its start frame.
            double over = period > 0 ? std::fmod(frame_ - current_.start, period) : 0;
            // fmod can land just below a full period through rounding; that counts as the start,
            // not the end.
            if (over < kFrameTolerance || over > period - kFrameTolerance) over = 0;
            frame_ = current_.start + over;
        } else {
            // Pinned to the end so the final pose is exact even when a long delta jumps past it.
            frame_ = current_.end;
            playing_ = false;
            applyFrame();
            if (onEnd_) {
                // The callback may play again or drop the last owner of this timeline.
                RefPtr<Timeline> keep(this);
                // Called through a copy because the callback may set a new end callback, which
                // would destroy the function while it runs. State is settled beforehand and
                // nothing is touched afterwards, so a play made inside it stands.
                std::function<void()> fn = onEnd_;
                fn();
            }
            return false;
        }
    }
    applyFrame();
    return false;
}

void Timeline::bindTracks() {
    bound_.clear();
    warned_.clear();
    if (!data_) return;
    bound_.reserve(data_->tracks.size());
    warned_.assign(data_->tracks.size(), false);
    for (size_t i = 0; i < data_->tracks.size(); ++i) {
        const Track& t = data_->tracks[i];
        Node* node = target_ ? target_->getChildByPath(t.nodePath) : nullptr;
        if (!node && target_) {
            log(LogLevel::Warning, "Timeline: no node \"%s\" under \"%s\"; its %s track is skipped",
                t.nodePath.c_str(), target_->getName().c_str(), propertyName(t.property));
            warned_[i] = true;
        }
        // Added even when the node is missing, so that bound_[i] keeps matching tracks[i].
        bound_.emplace_back(node);
    }
}

void Timeline::applyFrame() {
    if (!target_ || !data_) {
        pendingApply_ = true;
        return;
    }
    pendingApply_ = false;
    for (size_t i = 0; i < data_->tracks.size() && i < bound_.size(); ++i) applyTrack(i, frame_);
}

void Timeline::applyTrack(size_t index, double frame) {
    Node* node = bound_[index].get();
    // Empty when the path was not found or an image failed to load; the track then stays silent
    // until the next bind.
    if (!node) return;
    const Track& track = data_->tracks[index];
    const Keyframe k = sampleTrack(track, frame);
    switch (track.property) {
        case TrackProperty::Position: node->setPosition(k.value); break;
        case TrackProperty::Scale: node->setScale(k.value.x, k.value.y); break;
        case TrackProperty::Rotation: node->setRotation(k.value.x); break;
        case TrackProperty::Opacity: node->setOpacity(static_cast<int>(std::lround(k.value.x))); break;
        case TrackProperty::Visible: node->setVisible(k.flag); break;
        case TrackProperty::Image:
            // The file name is compared first so that an unchanged image is not loaded again on
            // every frame.
            if (auto* button = dynamic_cast<Button*>(node)) {
                // A file that has gone missing since loading is reported once, then left alone.
                if (button->getNormalFile() != k.image && !button->loadTextureNormal(k.image)) bound_[index].reset();
            } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                if (sprite->getFile() != k.image && !sprite->setTexture(k.image)) bound_[index].reset();
            } else if (!warned_[index]) {
                log(LogLevel::Warning, "Timeline: node \"%s\" shows no image; its image track is skipped",
                    track.nodePath.c_str());
                warned_[index] = true;
            }
            break;
    }
}

}  // namespace eng
