#pragma once
// The scene touch gate and the scene change, shared by every scene layer.
//
// The gate is the stored bool "touchState": closed, every scene ignores taps. Making any
// layer of this class opens it, so a new scene always starts with the gate open.
#include "engine/scene/Scene.h"
#include "game/frame/Music.h"
#include "game/frame/loadBanner.h"

class Animations : public loadBanner {
public:
    /// Opens the gate before the subclass's own construction goes on.
    Animations();

    void enableSceneTouch();
    void disableSceneTouch();
    /// The gate; open when never written.
    bool isSceneTouchEnable() const;
    /// Replace the running scene through a 0.5 s fade via black (no input during it).
    void runScene(eng::Scene* scene);

    /// The fade's length in seconds.
    static constexpr double kSceneFadeSeconds = 0.5;

protected:
    Music sound;  // its only effect is the music volume its construction sets
};
