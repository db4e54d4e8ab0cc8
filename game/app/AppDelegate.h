#pragma once
// The game's application: launch, background and foreground.
#include "engine/anim/SceneReadAhead.h"
#include "engine/core/Application.h"
#include "game/frame/Look.h"

class AppDelegate : public eng::Application {
public:
    /// Takes the run's look back from the scenes.
    ~AppDelegate() override;
    /// Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;
    /// Sets up the view and design space, the search paths, the first scene and the banner
    /// request, and starts parsing the game's scene files behind the first scenes.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop and puts the settings on disk.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again.
    void applicationWillEnterForeground() override;

    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;

private:
    /// What the player has made of the girls this run (worn only with "carryLook" on).
    Look look_;
    /// Parses the scene and particle files while the policy and splash screens show (they use
    /// none), so no tap that builds a scene parses one.
    eng::SceneReadAhead sceneFiles_;
};
