#pragma once
// The director: owns the frame loop, the running scene and the engine's shared services.
//
// Sections: services · scenes · view and sizes · frame loop · drawing · end
//
// One frame = mainLoop(dt): drain the main-thread queue, step actions and scheduled
// callbacks, apply a pending scene change, draw when a renderer is attached and the frame is
// wanted, run end-of-frame work (screen capture), drain the autorelease pool.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/GLView.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace eng {

class Scene;
class TextureStream;
class TransitionScene;
class Renderer;

class Director {
public:
    /// The one director of the process.
    static Director* getInstance();

    // ---- services ---------------------------------------------------------------------------
    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }
    TextureCache* getTextureCache() { return &textureCache_; }
    /// Work posted here from any thread runs at the start of the next frame.
    MainQueue* getMainQueue() { return &mainQueue_; }

    // ---- scenes -----------------------------------------------------------------------------
    /// Run the first scene now: it enters and its transition-finished hook runs at once.
    void runWithScene(Scene* scene);
    /// Replace the running scene at the end of this frame (pass a transition to fade). The
    /// scene is already built; what it costs to show is its textures. Behind a fade (with a
    /// renderer drawing every frame) they are decoded on a background thread and uploaded a few
    /// each frame while the fade's first half draws the scene going out; the first frame that
    /// would draw the new scene waits for any still missing. Otherwise they are decoded and
    /// uploaded now.
    void replaceScene(Scene* scene);
    /// Decode (on several threads) and upload every cached texture not yet ready, when a
    /// renderer draws every frame; then let go of the textures the last scene used and this one
    /// did not ask for.
    void prepareTextures();
    /// Decode and upload the images `tree` shows behind the frames that follow, a share of
    /// each (a steady frame stays within about 1.6 times its cost), for a scene that will be
    /// asked for later and find them in the texture cache, ready: what a loading screen does.
    /// Only with a renderer drawing every frame; otherwise false and nothing is done (images
    /// load when first drawn).
    bool preloadTextures(const Node* tree);
    /// Whether preloadTextures() would do anything now (so a caller need not build a tree).
    bool preloadsTextures() const;
    /// The running scene (a transition while one runs), or null.
    Scene* getRunningScene() const { return running_; }
    /// True while a transition is running.
    bool isInTransition() const;
    /// Called by a transition when it has ended.
    void transitionFinished(TransitionScene* transition);

    // ---- view and sizes ---------------------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    /// The design size (640 x 960 once the game has set it up).
    Size getWinSize() const;
    /// The design size in pixels (times the content scale factor).
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float f) { contentScale_ = f > 0 ? f : 1; }
    float getContentScaleFactor() const { return contentScale_; }

    // ---- frame loop -------------------------------------------------------------------------
    /// Run one frame of `dt` seconds (negative counts as 0).
    void mainLoop(double dt);
    /// The frame interval the host should call mainLoop at (default 1/60 s).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    /// Stop the frame loop (app in the background): mainLoop does nothing until startAnimation.
    void stopAnimation() { animating_ = false; }
    /// Restart it; the first step afterwards is clamped to one interval.
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    /// Game time in seconds: the sum of the steps so far.
    double getTotalTime() const { return totalTime_; }
    /// Frames run so far.
    unsigned long getTotalFrames() const { return frames_; }

    // ---- drawing ----------------------------------------------------------------------------
    /// Attach a renderer (not owned); null detaches.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    /// Draw every frame (a window) or only frames asked for with requestDraw() (headless).
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    /// The colour every frame starts from: what shows where the scene draws nothing (opaque black by default).
    void setClearColor(Color4B color) { clearColor_ = color; }
    Color4B getClearColor() const { return clearColor_; }
    /// Draw the current frame even when not drawing every frame.
    void requestDraw() { drawRequested_ = true; }
    /// Draw the running scene now through the attached renderer.
    void drawScene();
    /// Draw something over every frame after the scene (the host's banner and ad cards).
    void setOverlayDrawer(std::function<void(Renderer&)> fn) { overlayDrawer_ = std::move(fn); }
    /// Leave the overlay out of the current frame: a screen capture sees only the game's own
    /// surface, as on a phone, where the banner and the ads are views of their own.
    void drawWithoutOverlay() { overlaySkipped_ = true; }
    /// Run `fn` at the end of the current frame, after drawing (screen capture).
    void runAtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }
    /// Observers told after every frame (traces, tests).
    int addFrameObserver(std::function<void()> fn);
    void removeFrameObserver(int id);

    // ---- end --------------------------------------------------------------------------------
    /// End the engine at the end of this frame: the scene exits and everything is released.
    void end() { endRequested_ = true; }
    bool isEnded() const { return ended_; }
    /// Drop every scene, action, callback, listener and cached texture; back to defaults (tests).
    void reset();

    ~Director();

private:
    Director() = default;
    void applyNextScene();
    bool streamsTextures(Scene* incoming) const;
    void streamTextures();
    /// Upload what the stream has ready for this frame's share, counted from `frameStart` (all:
    /// every one left); `secondsLeft` until the fade shows the new scene.
    void uploadStreamed(bool all, double secondsLeft, std::chrono::steady_clock::time_point frameStart);
    /// Upload preloaded images a steady frame can take besides its drawing.
    void uploadPreloaded(std::chrono::steady_clock::time_point frameStart);
    /// Upload what the stream has ready within `budgetMs` of the frame counted from
    /// `frameStart` (all: every one left), waiting for the decoder until then or not at all;
    /// one that does not fit goes in by bands over the next frames.
    void uploadWithin(double budgetMs, bool all, bool waitForDecoding, std::chrono::steady_clock::time_point frameStart);
    /// Upload one streamed image of `bytes` decoded bytes, timing it into the running average.
    void uploadTimed(Texture2D* texture, size_t bytes);
    /// The next band of the image going in by bands, up to `maxBytes`; true once it is all in.
    bool uploadNextBand(size_t maxBytes);
    /// Fold an upload of `bytes` begun at `start` into the cost per megabyte.
    void noteUploadTime(std::chrono::steady_clock::time_point start, size_t bytes);
    /// What uploading `bytes` of pixels is expected to take, ms.
    double uploadMs(size_t bytes) const;
    /// Free the renderer's copies of the images only `outgoing` draws (and not `kept`).
    void releaseTexturesOnlyIn(Scene* outgoing, Scene* incoming, const std::vector<Texture2D*>& kept = {});
    /// Draw the fade's outgoing scene once into the renderer's snapshot (its particles drawn
    /// last left out, to be drawn live over it).
    void snapshotOutgoing(TransitionScene* fade);
    /// Whether what the fade still has to upload is worth a picture of the outgoing scene.
    bool uploadsNeedAPicture() const;
    /// The snapshot, and the outgoing scene's particles drawn last over it, live; true when
    /// `cover` (the fade's colour) went over them in the same pass.
    bool drawSnapshotOf(TransitionScene* fade, Color4B cover);
    void dropSnapshot();
    /// Hand freed pages back to the system on a thread of its own (in place without threads).
    void returnFreedMemoryBehind();
    void drawNodes(Scene* scene);
    void uploadCachedTextures();
    void purge();

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    TextureCache textureCache_;
    std::unique_ptr<TextureStream> stream_;  // a fading-in scene's textures, while they load
    double drawMsAverage_ = 4;               // what drawing a scene costs (running average), ms
    double fadeDrawMsAverage_ = 2;           // what drawing a first-half frame from the snapshot costs, ms
    double uploadMsPerMegabyte_ = 0.5;       // what uploading a megabyte of a small image costs (running average), ms
    double largeUploadMsPerMegabyte_ = 0.5;  // the same for large images and their bands
    RefPtr<Texture2D> banded_;               // a streamed image going in by bands, a band a frame
    size_t bandedBytesLeft_ = 0;             // of its decoded bytes, those not yet uploaded
    bool streamHoldsOnlyPreloads_ = false;   // no scene waits for what the stream holds
    unsigned long fadeBeganOnFrame_ = 0;     // the frame a fade started (the tap's), drawn live
    const void* outgoingReleasedFor_ = nullptr;  // the fade whose outgoing images were let go
    std::vector<RefPtr<Node>> liveOverSnapshot_;  // drawn over the snapshot each frame
    const void* snapshotFor_ = nullptr;          // the fade whose outgoing scene the renderer's snapshot shows
    const void* trimmedFor_ = nullptr;           // the fade whose freed pages were handed back
    std::thread trimmer_;                        // handing them back; joined before the next
    MainQueue mainQueue_;
    RefPtr<GLView> view_;
    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    Renderer* renderer_ = nullptr;
    float contentScale_ = 1;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool clampNextStep_ = false;
    bool displayStats_ = false;
    bool drawEveryFrame_ = true;
    Color4B clearColor_{0, 0, 0, 255};
    bool drawRequested_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    double totalTime_ = 0;
    unsigned long frames_ = 0;
    std::vector<std::function<void()>> endOfFrame_;
    std::function<void(Renderer&)> overlayDrawer_;
    bool overlaySkipped_ = false;
    struct FrameObs { int id; std::function<void()> fn; };
    std::vector<FrameObs> frameObservers_;
    int nextObserverId_ = 1;
};

}  // namespace eng
