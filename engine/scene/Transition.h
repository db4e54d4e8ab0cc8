#pragma once
// Scene transitions. The incoming scene enters when the transition starts; the outgoing one
// exits, and is released, when it ends; the incoming one's transition-finished hook runs then.
#include "engine/render/Color.h"
#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    /// The scene being brought in.
    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    double getDuration() const { return duration_; }
    /// Called by the director when the transition replaces `outgoing` (which may be null).
    void start(Scene* outgoing);
    /// End at once (a second replace arrived): the same steps as a normal end.
    void finishNow();
    bool isFinished() const { return finished_; }
    /// The scene to draw now and the opacity (0..255) of the colour laid over it.
    virtual Scene* sceneToDraw() const { return in_; }
    virtual uint8_t overlayOpacity() const { return 0; }
    /// Seconds until the incoming scene is first drawn (0 once it is).
    virtual double secondsUntilIncomingShows() const { return 0; }
    virtual Color3B overlayColor() const { return Color3B::BLACK; }
    ~TransitionScene() override;

protected:
    bool initWithDuration(double seconds, Scene* incoming);
    double elapsed() const { return elapsed_; }

private:
    void finish();
    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    double duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

/// Fades the outgoing scene to a colour over the first half, then the incoming one in.
class TransitionFade : public TransitionScene {
public:
    /// `seconds`: the whole transition (the game uses 0.5); `color`: the colour passed through.
    static TransitionFade* create(double seconds, Scene* incoming, Color3B color = Color3B::BLACK);
    using Scene::init;
    bool init(double seconds, Scene* incoming, Color3B color);
    Scene* sceneToDraw() const override;
    uint8_t overlayOpacity() const override;
    Color3B overlayColor() const override { return color_; }
    double secondsUntilIncomingShows() const override;

private:
    Color3B color_;
};

}  // namespace eng
