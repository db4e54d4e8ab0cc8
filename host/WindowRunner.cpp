/*
 * Plays the game in a desktop window. SDL, the window and the renderer come up first, then the
 * session, the sound and the view, and only then is the game launched. Each pass of the loop hands
 * pending input to the game, advances it by the measured time and checks the frame limit. Setup
 * failures return 2; a finished run returns the session's exit code if the game asked to end, and
 * 0 otherwise.
 */
#include "host/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlMixerAudioBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/services/Platform.h"
#include "host/GameSession.h"
#include "host/TouchInput.h"

namespace host {

namespace {

constexpr double kMaxStep = 0.1;  // a stall (a debugger, a drag of the window) is not game time

/// A phone-like window that fits on the screen: 640 x 960 scaled down when needed.
void windowSize(int& w, int& h) {
    w = 640;
    h = 960;
    SDL_Rect usable;
    // Height alone sets the scale, with 60 points kept free: a usable height of 780 gives 720 /
    // 960 = 0.75, so 480 x 720. From 1020 up the window has its full size, as it does when the
    // bounds cannot be read.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100) {
        const double scale = std::min(1.0, (usable.h - 60) / 960.0);
        w = static_cast<int>(640 * scale);
        h = static_cast<int>(960 * scale);
    }
}

}  // namespace

int runWindow(const Options& o) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "salon: cannot open a window: %s\n", SDL_GetError());
        return 2;
    }
    int w = 0, h = 0;
    windowSize(w, h);
    SDL_Window* window = SDL_CreateWindow("Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "salon: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createForWindow(window);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    // Vsync paces the loop in the foreground, where nothing else waits.
    SDL_RenderSetVSync(renderer->getSdlRenderer(), 1);

    GameSession session;
    std::string error;
    if (!session.start(o, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    // If no backend opens, the engine keeps what it has and the game starts anyway.
    if (auto audio = eng::SdlMixerAudioBackend::open()) eng::AudioEngine::getInstance()->setBackend(std::move(audio));

    eng::Director* d = eng::Director::getInstance();
    // Fits the view to the output's real pixels, which can outnumber window points on a
    // high-density display. ExactFit stretches the 640 x 960 design over the whole output,
    // whatever its shape, so this must run again after each size change.
    const auto syncView = [&] {
        const int pw = renderer->getOutputWidth(), ph = renderer->getOutputHeight();
        d->getOpenGLView()->setFrameSize({static_cast<float>(pw), static_cast<float>(ph)});
        d->getOpenGLView()->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::ExactFit);
    };
    d->setOpenGLView(eng::GLView::create("thisGame", {static_cast<float>(renderer->getOutputWidth()),
                                                      static_cast<float>(renderer->getOutputHeight())}));
    d->setRenderer(renderer.get());
    d->setDrawEveryFrame(true);
    if (!session.launch()) {
        std::fprintf(stderr, "salon: the game did not launch\n");
        return 2;
    }
    syncView();

    TouchInput finger;
    // Mouse coordinates are in window points; the view works in output pixels.
    const auto toPixels = [&](int x, int y) {
        // In a window 480 points wide with 960 output pixels, x = 120 becomes 120 * 960 / 480 =
        // 240. The lower bound of 1 keeps a zero window size from dividing by zero.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return eng::Vec2{static_cast<float>(x) * renderer->getOutputWidth() / std::max(ww, 1),
                         static_cast<float>(y) * renderer->getOutputHeight() / std::max(wh, 1)};
    };
    bool running = true, inBackground = false;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    eng::Application* app = eng::Application::getInstance();
    while (running && !session.endRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    // Closing the window ends the game as the exit dialog's "yes" does.
                    eng::Platform::get().end(0);
                    // Events still queued and one more mainLoop run before the loop condition sees
                    // this.
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) finger.downInView(toPixels(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (finger.isDown()) finger.moveInView(toPixels(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) finger.upInView(toPixels(e.button.x, e.button.y));
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                          e.key.keysym.sym == SDLK_AC_BACK))
                        TouchInput::pressBack();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncView();
                    // Minimizing can bring both of these events; the flag makes sure the game is
                    // told once, and that each return to the foreground follows a departure.
                    if ((e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
                        !inBackground) {
                        app->applicationDidEnterBackground();
                        inBackground = true;
                    }
                    if ((e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) &&
                        inBackground) {
                        app->applicationWillEnterForeground();
                        inBackground = false;
                    }
                    break;
                default:
                    break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // After a stall of 0.4 s the game advances by 0.1 s, so it falls behind the clock instead
        // of jumping ahead.
        const double dt = std::min(kMaxStep, static_cast<double>(now - last) / frequency);
        last = now;
        d->mainLoop(dt);
        // The loop keeps turning in the background to catch the event that brings the window back;
        // the pause holds it to about 20 passes a second.
        if (inBackground) SDL_Delay(50);
        // A frame count wins over seconds, and seconds are turned into frames at 60 each: 2.5
        // becomes 150, however long those take to show. With neither given, -1 means no limit.
        const long frameLimit = o.frames ? *o.frames : (o.seconds ? static_cast<long>(*o.seconds * 60) : -1);
        if (frameLimit >= 0 && static_cast<long>(d->getTotalFrames()) >= frameLimit) running = false;
    }
    const int code = session.endRequested() ? session.exitCode() : 0;
    // Order matters from here: the session finishes while the renderer still exists, the director
    // lets go of its plain pointer before the renderer is destroyed, and the renderer goes before
    // its window and SDL.
    session.finish();
    d->setRenderer(nullptr);
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace host
