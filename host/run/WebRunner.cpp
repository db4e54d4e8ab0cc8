#include "host/run/WebRunner.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlMixerAudioBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/services/Platform.h"
#include "host/tour/Autoplay.h"
#include "host/run/GameSession.h"
#include "host/run/Screenshots.h"
#include "host/script/ScriptPlayer.h"
#include "host/run/TouchInput.h"

namespace host {

namespace {

constexpr double kStep = 1.0 / 60.0;  // a scripted frame, as headless
constexpr double kMaxStep = 0.1;      // a stalled tab is not game time
constexpr eng::Color4B kBand{28, 24, 32, 255};

// Waits for the browser's next animation frame: the page shows what was drawn, handles its
// events, and the caller goes on (the call stack is kept across the wait).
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
// A new photo in the gallery folder, for the page's strip.
EM_JS(void, tellPagePhoto, (const char* path), { if (Module.salonPhoto) Module.salonPhoto(UTF8ToString(path)); });
// A web address in a new tab, cut off from this page.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

/// What one page of the game holds while it plays; lives until the game ends.
struct WebGame {
    Options options;
    SDL_Window* window = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;
    GameSession session;
    TouchInput finger;
    SDL_FingerID fingerId = 0;
    bool inBackground = false;
    bool audioOpened = false;
    std::optional<std::string> music;  // the looping music the game is playing, if any
    size_t photosShown = 0;
    double last = 0;

    eng::Vec2 screenSize() const { return {static_cast<float>(options.width), static_cast<float>(options.height)}; }

    /// Browsers start sound only from a tap or a key: the first one opens SDL_mixer, and the
    /// music the game started meanwhile (heard by no one) starts again on it.
    void openAudioOnFirstGesture() {
        if (audioOpened) return;
        audioOpened = true;
        auto mixer = eng::SdlMixerAudioBackend::open();
        if (!mixer) return;
        eng::AudioEngine::getInstance()->setBackend(std::move(mixer));
        if (music) eng::AudioEngine::getInstance()->playBackgroundMusic(*music, true);
    }

    /// Input for play: mouse and touch are the finger, Esc and Backspace the back key; a hidden
    /// tab is the app in the background.
    void handle(const SDL_Event& e) {
        const eng::Vec2 size = screenSize();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                openAudioOnFirstGesture();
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
                openAudioOnFirstGesture();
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
                openAudioOnFirstGesture();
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

    /// After each frame: a photo the stand-in copied to the gallery (already in storage: see
    /// host/web/salon-page.js) joins the page's strip.
    void afterFrame() {
        const auto& gallery = session.standIn()->gallery();
        if (photosShown == gallery.endNumber()) return;
        for (size_t n = std::max(photosShown, gallery.firstNumber()); n < gallery.endNumber(); ++n)
            tellPagePhoto(gallery.numbered(n).c_str());
        photosShown = gallery.endNumber();
    }
};

WebGame* game = nullptr;  // the page's one game, from start to end

/// Play: one frame per animation frame of the browser, with the wall time since the last one.
void play() {
    eng::Director* d = eng::Director::getInstance();
    game->last = emscripten_get_now() / 1000.0;
    while (!game->session.endRequested() && !d->isEnded()) {
        waitForAnimationFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) game->handle(e);
        const double now = emscripten_get_now() / 1000.0;
        const double dt = std::min(kMaxStep, now - game->last);
        game->last = now;
        d->mainLoop(dt);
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
    game->session.standIn()->setLinkOpener([](const std::string& url) {
        openInNewTab(url.c_str());
        return true;
    });
    eng::AudioEngine::getInstance()->addObserver([](const eng::AudioEvent& e) {
        using K = eng::AudioEvent::Kind;
        if (e.kind == K::Music) game->music = e.loop && e.ok ? std::optional<std::string>(e.file) : std::nullopt;
        if (e.kind == K::StopMusic) game->music.reset();
    });
    eng::Director* d = eng::Director::getInstance();
    d->setOpenGLView(eng::GLView::create("thisGame", {static_cast<float>(o.width), static_cast<float>(o.height)}));
    d->setRenderer(game->renderer.get());
    d->setDrawEveryFrame(true);
    d->addFrameObserver([] { game->afterFrame(); });
    if (!game->session.launch()) {
        std::fprintf(stderr, "salon: the game did not launch\n");
        return 2;
    }
    tellPagePlaying();

    int code = 0;
    if (o.scriptFile.empty() && !o.autoplay) {
        play();
        code = game->session.exitCode();
    } else {
        d->setDrawEveryFrame(false);
        WebScriptHost host(game->session, game->options, framesPerAnimationFrame);
        if (!o.scriptFile.empty()) {
            ScriptPlayer player(game->session, host);
            code = player.play(script);
        } else {
            code = runAutoplay(game->session, host, game->options);
        }
        // As headless: a failed script keeps its code even when it then quits through the game.
        if (game->session.endRequested() && code == 0) code = game->session.exitCode();
    }
    game->session.finish();
    d->setRenderer(nullptr);
    game->renderer.reset();
    tellPageFinished(code);
    return code;
}

}  // namespace host
