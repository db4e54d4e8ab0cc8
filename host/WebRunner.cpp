#include "host/WebRunner.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/services/Platform.h"
#include "host/Autoplay.h"
#include "host/GameSession.h"
#include "host/Screenshots.h"
#include "host/ScriptPlayer.h"
#include "host/TouchInput.h"

namespace host {

namespace {

constexpr double kStep = 1.0 / 60.0;  // a scripted frame, as headless
constexpr double kMaxStep = 0.1;      // a stalled tab is not game time
constexpr eng::Color4B kBand{28, 24, 32, 255};

// Waits for the browser's next animation frame: the page shows what was drawn, handles its
// events, and the script goes on (the call stack is kept across the wait).
EM_ASYNC_JS(void, waitForAnimationFrame, (), { await new Promise(resolve => requestAnimationFrame(() => resolve())); });

EM_JS(void, tellPageFinished, (int code), { if (Module.salonFinished) Module.salonFinished(code); });
EM_JS(void, tellPagePlaying, (), { if (Module.salonPlaying) Module.salonPlaying(); });
// Wall time of each frame the page shows, by scene: `window.salonFrameTimes[scene]` lists
// them in milliseconds (figures for docs/web.md; nothing checks them).
EM_JS(void, tellPageFrameTime, (const char* scene, double ms), {
    const times = window.salonFrameTimes || (window.salonFrameTimes = {});
    const name = UTF8ToString(scene);
    (times[name] || (times[name] = [])).push(ms);
});

/// What one page of the game holds while it plays; lives until the game ends.
struct WebGame {
    Options options;
    SDL_Window* window = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;
    GameSession session;
    TouchInput finger;
    SDL_FingerID fingerId = 0;
    bool inBackground = false;
    double last = 0;

    eng::Vec2 screenSize() const { return {static_cast<float>(options.width), static_cast<float>(options.height)}; }

    /// Input for play: mouse and touch are the finger, Esc and Backspace the back key; a hidden
    /// tab is the app in the background.
    void handle(const SDL_Event& e) {
        const eng::Vec2 size = screenSize();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                finger.downInView({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !finger.isDown() || fingerId != 0) break;
                finger.moveInView({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !finger.isDown() ||
                    fingerId != 0)
                    break;
                finger.upInView({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            // One finger, as the game expects: the first to touch; the others are ignored.
            case SDL_FINGERDOWN:
                if (finger.isDown()) break;
                fingerId = e.tfinger.fingerId + 1;
                finger.downInView({e.tfinger.x * size.x, e.tfinger.y * size.y});
                break;
            case SDL_FINGERMOTION:
                if (fingerId != e.tfinger.fingerId + 1) break;
                finger.moveInView({std::clamp(e.tfinger.x, 0.f, 1.f) * size.x, std::clamp(e.tfinger.y, 0.f, 1.f) * size.y});
                break;
            case SDL_FINGERUP:
                if (fingerId != e.tfinger.fingerId + 1) break;
                fingerId = 0;
                finger.upInView({std::clamp(e.tfinger.x, 0.f, 1.f) * size.x, std::clamp(e.tfinger.y, 0.f, 1.f) * size.y});
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK)
                    TouchInput::pressBack();
                break;
            case SDL_WINDOWEVENT: {
                eng::Application* app = eng::Application::getInstance();
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN && !inBackground) {
                    app->applicationDidEnterBackground();
                    inBackground = true;
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN && inBackground) {
                    app->applicationWillEnterForeground();
                    inBackground = false;
                }
                break;
            }
            default:
                break;
        }
    }

    void end() {
        const int code = session.exitCode();
        session.finish();
        eng::Director::getInstance()->setRenderer(nullptr);
        renderer.reset();
        tellPageFinished(code);
    }
};

WebGame* game = nullptr;  // the page's one game, from start to end

void playOneFrame(void*) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) game->handle(e);
    const double now = emscripten_get_now() / 1000.0;
    const double dt = std::min(kMaxStep, now - game->last);
    game->last = now;
    eng::Director::getInstance()->mainLoop(dt);
    if (game->session.endRequested() || eng::Director::getInstance()->isEnded()) {
        emscripten_cancel_main_loop();
        game->end();
    }
}

/// A script's frames in the page: the player's own input is not part of the run.
class WebScriptHost : public ScriptHost {
public:
    WebScriptHost(GameSession& session, const Options& o, int framesPerShow)
        : session_(session), options_(o), framesPerShow_(std::max(1, framesPerShow)) {}
    bool runFrames(long n) override {
        eng::Director* d = eng::Director::getInstance();
        for (long i = 0; i < n; ++i) {
            if (session_.endRequested() || d->isEnded()) return false;
            // Only the frame the page shows is drawn (and any frame captured).
            const bool shown = ++sinceShown_ >= framesPerShow_;
            if (shown) d->requestDraw();
            const double began = emscripten_get_now();
            d->mainLoop(kStep);
            if (shown) {
                tellPageFrameTime(GameSession::runningSceneName().c_str(), emscripten_get_now() - began);
                sinceShown_ = 0;
                SDL_PumpEvents();
                SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
                waitForAnimationFrame();
            }
        }
        return !session_.endRequested();
    }
    bool screenshot(const std::string& name, std::string& error) override {
        return screenshotAtEndOfFrame(options_.screenshotsDir, name, error) && runFrames(1);
    }

private:
    GameSession& session_;
    const Options& options_;
    int framesPerShow_;
    int sinceShown_ = 0;
};

bool readScript(const std::string& path, Script& script) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "salon: cannot read the script %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parseScript(path, text.str(), script, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int runWeb(const Options& o, int framesPerAnimationFrame) {
    Script script;
    if (!o.scriptFile.empty() && !readScript(o.scriptFile, script)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "salon: cannot start the canvas: %s\n", SDL_GetError());
        return 2;
    }
    game = new WebGame;
    game->options = o;
    // The canvas holds the phone's screen exactly; the page scales it to the browser's window.
    game->window = SDL_CreateWindow("Salon", 0, 0, o.width, o.height, 0);
    if (game->window) game->renderer = eng::SdlRenderer::createForWindow(game->window);
    if (!game->renderer || !game->renderer->setScreenSize(o.width, o.height)) {
        std::fprintf(stderr, "salon: cannot draw on the canvas: %s\n", SDL_GetError());
        return 2;
    }
    game->renderer->showScreenAt({{0, 0}, {static_cast<float>(o.width), static_cast<float>(o.height)}}, kBand);

    std::string error;
    if (!game->session.start(game->options, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    eng::Director* d = eng::Director::getInstance();
    d->setOpenGLView(eng::GLView::create("thisGame", {static_cast<float>(o.width), static_cast<float>(o.height)}));
    d->setRenderer(game->renderer.get());
    d->setDrawEveryFrame(true);
    if (!game->session.launch()) {
        std::fprintf(stderr, "salon: the game did not launch\n");
        return 2;
    }
    tellPagePlaying();

    if (o.scriptFile.empty() && !o.autoplay) {
        game->last = emscripten_get_now() / 1000.0;
        emscripten_set_main_loop_arg(playOneFrame, nullptr, 0, 0);
        return 0;
    }
    d->setDrawEveryFrame(false);
    WebScriptHost host(game->session, game->options, framesPerAnimationFrame);
    int code = 0;
    if (!o.scriptFile.empty()) {
        ScriptPlayer player(game->session, host);
        code = player.play(script);
    } else {
        code = runAutoplay(game->session, host, game->options);
    }
    // As headless: a failed script keeps its code even when it then quits through the game.
    if (game->session.endRequested() && code == 0) code = game->session.exitCode();
    game->session.finish();
    d->setRenderer(nullptr);
    game->renderer.reset();
    tellPageFinished(code);
    return code;
}

}  // namespace host
