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

}  // namespace

int runWindow(const Options& o) {
    // Sound starts with its backend below, once ALSA's own error lines are quieted.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "salon: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    SdlWindow sdl;
    int w = 0, h = 0;
    windowSize(o.width, o.height, w, h);
    sdl.window = SDL_CreateWindow("Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Window* window = sdl.window;
    if (!window) {
        std::fprintf(stderr, "salon: cannot open a window: %s\n", SDL_GetError());
        return 2;
    }
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createForWindow(window);
    if (!renderer) return 2;
    SDL_RenderSetVSync(renderer->getSdlRenderer(), o.noVsync ? 0 : 1);
    // The game draws a phone screen of --size; the window shows it whole, whatever its shape.
    if (!renderer->setScreenSize(o.width, o.height)) return 2;
    const eng::Size screen{static_cast<float>(o.width), static_cast<float>(o.height)};
    eng::Rect shown;
    const auto placeScreen = [&] {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer->getSdlRenderer(), &pw, &ph);
        shown = letterbox(screen, {static_cast<float>(pw), static_cast<float>(ph)});
        renderer->showScreenAt(shown, kBand);
    };
    placeScreen();

    GameSession session;
    std::string error;
    if (!session.start(o, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(stderr, "salon: photos are saved in %s (the data folder, with the settings, is %s)\n",
                 session.galleryDir().c_str(), eng::FileUtils::getInstance()->getWritablePath().c_str());
    eng::SdlMixerAudioBackend::OpenError noSound = eng::SdlMixerAudioBackend::OpenError::None;
    if (auto audio = eng::SdlMixerAudioBackend::open(&noSound)) eng::AudioEngine::getInstance()->setBackend(std::move(audio));
    else if (noSound == eng::SdlMixerAudioBackend::OpenError::NoDevice)
        std::fprintf(stderr, "salon: no sound device; playing without sound\n");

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

    TouchInput finger;
    std::unique_ptr<SessionRecorder> recorder;
    if (!o.recordFile.empty()) recorder = std::make_unique<SessionRecorder>(eng::Platform::get().randomSeed());
    const auto designOf = [&](eng::Vec2 view) { return d->getOpenGLView()->viewToDesign(view); };
    // Mouse coordinates are in window points: to output pixels, then onto the screen's pixels.
    const auto toScreen = [&](int x, int y, eng::Vec2& out, bool clamp) {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer->getSdlRenderer(), &pw, &ph);
        const eng::Vec2 pixel{static_cast<float>(x) * pw / std::max(ww, 1), static_cast<float>(y) * ph / std::max(wh, 1)};
        return windowToScreen(pixel, shown, screen, out, clamp);
    };
    int screenshotsTaken = 0;
    // Shared with the frame-end work that writes each picture (it runs within this function).
    auto screenshotsFailed = std::make_shared<int>(0);
    const auto screenshot = [&] {
        if (recorder) recorder->screenshot();
        if (o.screenshotsDir.empty()) return;
        const int taken = ++screenshotsTaken;
        char name[32];
        std::snprintf(name, sizeof name, "window-%02d", taken);
        std::string why;
        const auto done = [screenshotsFailed](const std::string& failure) {
            if (failure.empty()) return;
            ++*screenshotsFailed;
            std::fprintf(stderr, "salon: %s\n", failure.c_str());
        };
        if (!screenshotAtEndOfFrame(o.screenshotsDir, name, why, done)) {
            ++*screenshotsFailed;
            std::fprintf(stderr, "salon: %s\n", why.c_str());
        }
    };
    bool running = true, inBackground = false;
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 started = last;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    eng::Application* app = eng::Application::getInstance();
    while (running && !session.endRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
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
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                        e.key.keysym.sym == SDLK_AC_BACK) {
                        if (recorder) recorder->back();
                        TouchInput::pressBack();
                    } else if (e.key.keysym.sym == SDLK_F12) {
                        screenshot();
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) placeScreen();
                    if ((e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
                        !inBackground) {
                        if (recorder) recorder->background();
                        app->applicationDidEnterBackground();
                        inBackground = true;
                    }
                    if ((e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) &&
                        inBackground) {
                        if (recorder) recorder->foreground();
                        app->applicationWillEnterForeground();
                        inBackground = false;
                    }
                    break;
                default:
                    break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(kMaxStep, static_cast<double>(now - last) / frequency);
        last = now;
        d->mainLoop(dt);
        if (inBackground) SDL_Delay(50);
        const long frameLimit = o.frames ? *o.frames : (o.seconds ? static_cast<long>(*o.seconds * 60) : -1);
        if (frameLimit >= 0 && static_cast<long>(d->getTotalFrames()) >= frameLimit) running = false;
    }
    int code = session.endRequested() ? session.exitCode() : 0;
    if (*screenshotsFailed > 0 && code == 0) {
        std::fprintf(stderr, "salon: %d screenshot(s) could not be written\n", *screenshotsFailed);
        code = 1;
    }
    if (o.noVsync && d->getTotalFrames() > 0) {
        const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
        std::fprintf(stderr, "salon: %lu frames, %.3f ms each on average (%s)\n",
                     static_cast<unsigned long>(d->getTotalFrames()), seconds * 1000 / d->getTotalFrames(),
                     renderer->getBackendName().c_str());
    }
    if (recorder) {
        std::string why;
        if (recorder->save(o.recordFile, why)) std::fprintf(stderr, "salon: the session is in %s\n", o.recordFile.c_str());
        else std::fprintf(stderr, "salon: %s\n", why.c_str());
    }
    session.finish();
    d->setRenderer(nullptr);
    return code;
}

}  // namespace host
