#pragma once
// The scene touch gate and the scene change, shared by every scene layer.
//
// The gate is the stored bool "touchState": closed, every scene ignores taps. Making any
// layer of this class opens it, so a new scene always starts with the gate open.
//
// A dialog over the scene (the exit dialog, a rate popup, a window of the promotion panel)
// holds the gate instead of closing it: holdSceneTouch() when it opens, releaseSceneTouch()
// once it has gone. While any layer holds it the gate stays closed, whatever else asks:
// enableSceneTouch() and disableSceneTouch() (the ad-loading overlay's end, a flight's
// landing, the making of a layer) only note what the scene wants, and the last of them takes
// effect when the last hold is released. So a timer that ends under a dialog cannot let a tap
// through it, and an opening it asked for happens when the dialog goes, if nothing closed the
// gate since. A layer that dies holding the gate releases it.
#include "engine/scene/Scene.h"
#include "game/frame/Music.h"
#include "game/frame/loadBanner.h"

class Animations : public loadBanner {
public:
    /// Opens the gate (or, under a dialog, asks for it) before the subclass's own construction.
    Animations();
    ~Animations() override;

    /// Open the gate; under a hold, open it when the last hold goes.
    void enableSceneTouch();
    /// Close the gate; under a hold, keep it closed when the last hold goes.
    void disableSceneTouch();
    /// The gate; open when never written.
    bool isSceneTouchEnable() const;

    /// This layer (a dialog) holds the gate closed from now on; holding twice is one hold.
    void holdSceneTouch();
    /// This layer's hold ends; the last one to go gives the gate what the scene asked for.
    void releaseSceneTouch();
    /// True while any layer holds the gate.
    static bool isSceneTouchHeld();

    /// Replace the running scene through a 0.5 s fade via black (no input during it).
    void runScene(eng::Scene* scene);

    /// The fade's length in seconds.
    static constexpr double kSceneFadeSeconds = 0.5;

protected:
    Music sound;  // its only effect is the music volume its construction sets
};
