/*
 * Runs a scene change as a scene of its own: start() retains the outgoing scene and enters the
 * incoming one, a scheduled clock adds up frame time, and finish() exits the old scene and reports
 * to the director. start() uses in_ unchecked, so initWithDuration() must have succeeded first.
 * The fade works out what to draw from the elapsed time alone.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/core/Director.h"

namespace eng {

namespace {
const char* const kClockKey = "transition";
}

bool TransitionScene::initWithDuration(double seconds, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    // A negative duration becomes 0, which ends the transition on the first clock tick.
    duration_ = std::max(0.0, seconds);
    in_ = incoming;
    in_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::start(Scene* outgoing) {
    if (outgoing) {
        out_ = outgoing;
        out_->retain();
        out_->onExitTransitionDidStart();
    }
    onEnter();
    in_->onEnter();
    // The clock counts from the next frame, like every action started now.
    schedule(kClockKey, [this](double dt) {
        elapsed_ += dt;
        // The tolerance lets a sum of frame times that rounds just short of the duration still end
        // on this frame.
        if (elapsed_ + kTimeTolerance >= duration_) finish();
    });
}

void TransitionScene::finishNow() { finish(); }

void TransitionScene::finish() {
    // Both the clock and finishNow() lead here; the flag makes sure the exit hooks run once.
    if (finished_) return;
    finished_ = true;
    // Keeps this object alive to the end of the function, even if a call below drops the last
    // other reference.
    RefPtr<TransitionScene> keep(this);
    unschedule(kClockKey);
    if (out_) {
        out_->onExit();
        out_->cleanup();
    }
    in_->onEnterTransitionDidFinish();
    onExit();
    cleanup();
    Director::getInstance()->transitionFinished(this);
}

TransitionFade* TransitionFade::create(double seconds, Scene* incoming, Color3B color) {
    return createObject<TransitionFade>(seconds, incoming, color);
}

bool TransitionFade::init(double seconds, Scene* incoming, Color3B color) {
    color_ = color;
    return initWithDuration(seconds, incoming);
}

Scene* TransitionFade::sceneToDraw() const {
    return (elapsed() < getDuration() / 2 && getOutScene()) ? getOutScene() : getInScene();
}

double TransitionFade::secondsUntilIncomingShows() const {
    return getOutScene() ? std::max(0.0, getDuration() / 2 - elapsed()) : 0;
}

uint8_t TransitionFade::overlayOpacity() const {
    const double half = getDuration() / 2;
    if (half <= 0) return 0;
    // With 0.5 seconds, half is 0.25: at 0.125 the overlay is 128, at 0.25 it peaks at 255 just as
    // sceneToDraw() switches, and at 0.375 it is back to 128. The clamp covers a last frame that
    // overshoots the duration.
    const double t = elapsed() < half ? elapsed() / half : (getDuration() - elapsed()) / half;
    return static_cast<uint8_t>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
}

}  // namespace eng
