#include "host/run/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlMixerAudioBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"
#include "host/run/GameSession.h"
#include "host/run/Letterbox.h"
#include "host/run/Screenshots.h"
#include "host/script/SessionRecorder.h"
#include "host/run/TouchInput.h"

namespace host {

namespace {

constexpr double kMaxStep = 0.1;  // a stall (a debugger, a drag of the window) is not game time
constexpr eng::Color4B kBand{28, 24, 32, 255};  // around the phone's screen in a wider window
constexpr int kTitleBarAllowance = 60;           // pixels a window manager may add above the window

/// A window of the phone screen's shape that fits on the display: the screen's own size,
/// scaled down when the display is smaller.
void windowSize(int screenW, int screenH, int& w, int& h) {
    w = screenW;
    h = screenH;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && usable.w > 100) {
        const double scale = std::min({1.0, static_cast<double>(usable.h - kTitleBarAllowance) / screenH,
                                       static_cast<double>(usable.w) / screenW});
        w = std::max(1, static_cast<int>(screenW * scale));
        h = std::max(1, static_cast<int>(screenH * scale));
    }
}

/// SDL and its window, ended on every way out of runWindow. Declared before the renderer and
/// the game session, so that they end first.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

/// One played window: what the event handlers share between the frames.
struct WindowPlay {
    const Options& o;
    SDL_Window* window;
    eng::SdlRenderer* renderer;
    eng::Size screen;
    eng::Rect shown{};  ///< where the phone's screen is drawn in the window's output pixels
    TouchInput finger{};
    std::unique_ptr<SessionRecorder> recorder{};
    int screenshotsTaken = 0;
    // Shared with the frame-end work that writes each picture (it runs within runWindow).
    std::shared_ptr<int> screenshotsFailed = std::make_shared<int>(0);
    bool running = true;
    bool inBackground = false;

    /// The screen letterboxed into the window's present output size.
    void placeScreen() {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer->getSdlRenderer(), &pw, &ph);
        shown = letterbox(screen, {static_cast<float>(pw), static_cast<float>(ph)});
        renderer->showScreenAt(shown, kBand);
    }
    /// Mouse coordinates are in window points: to output pixels, then onto the screen's pixels;
    /// false for a point beside the screen unless `clamp`.
    bool toScreen(int x, int y, eng::Vec2& out, bool clamp) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer->getSdlRenderer(), &pw, &ph);
        const eng::Vec2 pixel{static_cast<float>(x) * pw / std::max(ww, 1), static_cast<float>(y) * ph / std::max(wh, 1)};
        return windowToScreen(pixel, shown, screen, out, clamp);
    }
    static eng::Vec2 designOf(eng::Vec2 view) { return eng::Director::getInstance()->getOpenGLView()->viewToDesign(view); }

    void screenshot() {
        if (recorder) recorder->screenshot();
        if (o.screenshotsDir.empty()) return;
        const int taken = ++screenshotsTaken;
        char name[32];
        std::snprintf(name, sizeof name, "window-%02d", taken);
        std::string why;
        const auto done = [failed = screenshotsFailed](const std::string& failure) {
            if (failure.empty()) return;
            ++*failed;
            std::fprintf(stderr, "salon: %s\n", failure.c_str());
        };
        if (!screenshotAtEndOfFrame(o.screenshotsDir, name, why, done)) {
            ++*screenshotsFailed;
            std::fprintf(stderr, "salon: %s\n", why.c_str());
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                // Closing the window ends the game as the exit dialog's "yes" does.
                eng::Platform::get().end(0);
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN: {
                eng::Vec2 at;
                // A press in the bands beside the screen is not on the phone.
                if (e.button.button != SDL_BUTTON_LEFT || !toScreen(e.button.x, e.button.y, at, false)) break;
                if (recorder) recorder->down(designOf(at));
                finger.downInView(at);
                break;
            }
            case SDL_MOUSEMOTION: {
                eng::Vec2 at;
                if (!finger.isDown() || !toScreen(e.motion.x, e.motion.y, at, true)) break;
                if (recorder) recorder->move(designOf(at));
                finger.moveInView(at);
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                eng::Vec2 at;
                if (e.button.button != SDL_BUTTON_LEFT || !finger.isDown() ||
                    !toScreen(e.button.x, e.button.y, at, true))
                    break;
                if (recorder) recorder->up(designOf(at));
                finger.upInView(at);
                break;
            }
            case SDL_KEYDOWN:
                handleKey(e.key);
                break;
            case SDL_WINDOWEVENT:
                handleWindow(e.window);
                break;
            default:
                break;
        }
    }

    void handleKey(const SDL_KeyboardEvent& key) {
        if (key.repeat) return;
        if (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_BACKSPACE || key.keysym.sym == SDLK_AC_BACK) {
            if (recorder) recorder->back();
            TouchInput::pressBack();
        } else if (key.keysym.sym == SDLK_F12) {
            screenshot();
        }
    }

    void handleWindow(const SDL_WindowEvent& w) {
        eng::Application* app = eng::Application::getInstance();
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) placeScreen();
        if ((w.event == SDL_WINDOWEVENT_FOCUS_LOST || w.event == SDL_WINDOWEVENT_MINIMIZED) && !inBackground) {
            if (recorder) recorder->background();
            app->applicationDidEnterBackground();
            inBackground = true;
        }
        if ((w.event == SDL_WINDOWEVENT_FOCUS_GAINED || w.event == SDL_WINDOWEVENT_RESTORED) && inBackground) {
            if (recorder) recorder->foreground();
            app->applicationWillEnterForeground();
            inBackground = false;
        }
    }
};

/// The window of the phone's shape and its renderer drawing a screen of --size; false (after
/// saying why) when either cannot be made.
bool openWindow(const Options& o, SdlWindow& sdl, std::unique_ptr<eng::SdlRenderer>& renderer) {
    int w = 0, h = 0;
    windowSize(o.width, o.height, w, h);
    sdl.window = SDL_CreateWindow("Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        std::fprintf(stderr, "salon: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    renderer = eng::SdlRenderer::createForWindow(sdl.window);
    if (!renderer) return false;
    SDL_RenderSetVSync(renderer->getSdlRenderer(), o.noVsync ? 0 : 1);
    // The game draws a phone screen of --size; the window shows it whole, whatever its shape.
    return renderer->setScreenSize(o.width, o.height);
}

/// Sound through SDL_mixer when a device opens; without one the game plays silent.
void startSound() {
    eng::SdlMixerAudioBackend::OpenError noSound = eng::SdlMixerAudioBackend::OpenError::None;
    if (auto audio = eng::SdlMixerAudioBackend::open(&noSound)) eng::AudioEngine::getInstance()->setBackend(std::move(audio));
    else if (noSound == eng::SdlMixerAudioBackend::OpenError::NoDevice)
        std::fprintf(stderr, "salon: no sound device; playing without sound\n");
}

/// What the run leaves behind once the loop ends: the exit code (1 when a screenshot could not
/// be written), the frame time with --no-vsync, the recorded session.
int finishPlay(WindowPlay& play, GameSession& session, Uint64 started, double frequency) {
    const Options& o = play.o;
    eng::Director* d = eng::Director::getInstance();
    int code = session.endRequested() ? session.exitCode() : 0;
    if (*play.screenshotsFailed > 0 && code == 0) {
        std::fprintf(stderr, "salon: %d screenshot(s) could not be written\n", *play.screenshotsFailed);
        code = 1;
    }
    if (o.noVsync && d->getTotalFrames() > 0) {
        const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
        std::fprintf(stderr, "salon: %lu frames, %.3f ms each on average (%s)\n",
                     static_cast<unsigned long>(d->getTotalFrames()), seconds * 1000 / d->getTotalFrames(),
                     play.renderer->getBackendName().c_str());
    }
    if (play.recorder) {
        std::string why;
        if (play.recorder->save(o.recordFile, why)) std::fprintf(stderr, "salon: the session is in %s\n", o.recordFile.c_str());
        else std::fprintf(stderr, "salon: %s\n", why.c_str());
    }
    return code;
}

}  // namespace

int runWindow(const Options& o) {
    // Sound starts with its backend below, once ALSA's own error lines are quieted.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "salon: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    SdlWindow sdl;
    std::unique_ptr<eng::SdlRenderer> renderer;
    if (!openWindow(o, sdl, renderer)) return 2;
    const eng::Size screen{static_cast<float>(o.width), static_cast<float>(o.height)};
    WindowPlay play{.o = o, .window = sdl.window, .renderer = renderer.get(), .screen = screen};
    play.placeScreen();

    GameSession session;
    std::string error;
    if (!session.start(o, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(stderr, "salon: photos are saved in %s (the data folder, with the settings, is %s)\n",
                 session.galleryDir().c_str(), eng::FileUtils::getInstance()->getWritablePath().c_str());
    startSound();

    eng::Director* d = eng::Director::getInstance();
    // The game sees the phone's screen only: a view of --size pixels, as on the device.
    d->setOpenGLView(eng::GLView::create("thisGame", screen));
    d->setRenderer(renderer.get());
    d->setDrawEveryFrame(true);
    if (!session.launch()) {
        std::fprintf(stderr, "salon: the game did not launch\n");
        session.finish();
        d->setRenderer(nullptr);
        return 2;
    }

    if (!o.recordFile.empty()) play.recorder = std::make_unique<SessionRecorder>(eng::Platform::get().randomSeed());
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 started = last;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const long long frameLimit = o.frames ? *o.frames : (o.seconds ? static_cast<long long>(*o.seconds * 60) : -1);
    while (play.running && !session.endRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) play.handle(e);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(kMaxStep, static_cast<double>(now - last) / frequency);
        last = now;
        d->mainLoop(dt);
        if (play.inBackground) SDL_Delay(50);
        if (frameLimit >= 0 && static_cast<long long>(d->getTotalFrames()) >= frameLimit) play.running = false;
    }
    const int code = finishPlay(play, session, started, frequency);
    session.finish();
    d->setRenderer(nullptr);
    return code;
}

}  // namespace host
