/*
 * Plays one run without a window and turns its outcome into a process exit code. The script is
 * read and parsed before any service starts, so a bad one costs nothing; then the session starts,
 * the view and renderer are attached, the game launches, and one driver plays it: script,
 * autoplay, monkey or a plain count of frames. HeadlessHost is what the driver gets to step the
 * game, and it holds the frame limit.
 */
#include "host/run/HeadlessRunner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Director.h"
#include "host/tour/Autoplay.h"
#include "host/run/GameSession.h"
#include "host/tour/Monkey.h"
#include "host/script/ScriptPlayer.h"
#include "host/run/Screenshots.h"

namespace host {

namespace {

constexpr double kStep = 1.0 / 60.0;

class HeadlessHost : public ScriptHost {
public:
    // A frame count wins over seconds when both are given. Seconds are rounded to the nearest
    // frame: 2.51 s gives 150.6 + 0.5 = 151.1, cut to 151. With neither, limit_ stays -1, meaning
    // no limit.
    HeadlessHost(GameSession& session, const Options& o) : session_(session), options_(o) {
        if (o.frames) limit_ = *o.frames;
        else if (o.seconds) limit_ = static_cast<long long>(*o.seconds * 60 + 0.5);
    }
    bool runFrames(long n) override {
        eng::Director* d = eng::Director::getInstance();
        for (long i = 0; i < n; ++i) {
            if (session_.endRequested() || d->isEnded()) return false;
            // The limit is held against the director's total, not against n, so it spans calls:
            // with a limit of 100 and 90 frames done, runFrames(30) steps 10 and returns false.
            if (limit_ >= 0 && static_cast<long long>(d->getTotalFrames()) >= limit_) return false;
            d->mainLoop(kStep);
        }
        return !session_.endRequested();
    }
    bool screenshot(const std::string& name, std::string& error) override {
        if (options_.screenshotsDir.empty()) {
            // A run not given a folder was not asked for pictures: said, not failed.
            std::fprintf(stderr, "salon: screenshot %s not taken: no --screenshots folder given\n", name.c_str());
            return true;
        }
        // The outcome is known only at the end of the next frame, so this function and the
        // callback share the string, which lives as long as either holds it.
        auto failure = std::make_shared<std::string>();
        if (!screenshotAtEndOfFrame(options_.screenshotsDir, name, error,
                                    [failure](const std::string& why) { *failure = why; }))
            return false;
        runFrames(1);  // a game that ends here is seen by the next command
        error = *failure;
        return failure->empty();
    }
    long limit() const { return limit_; }

private:
    GameSession& session_;
    const Options& options_;
    long long limit_ = -1;
};

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

int runHeadless(const Options& o) {
    Script script;
    if (!o.scriptFile.empty()) {
        std::string text, error;
        if (!readFile(o.scriptFile, text)) {
            std::fprintf(stderr, "salon: cannot read the script %s\n", o.scriptFile.c_str());
            return 2;
        }
        if (!parseScript(o.scriptFile, text, script, error)) {
            std::fprintf(stderr, "salon: %s\n", error.c_str());
            return 2;
        }
    }
    GameSession session;
    std::string error;
    if (!session.start(o, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    eng::Director* d = eng::Director::getInstance();
    d->setOpenGLView(eng::GLView::create("thisGame", {static_cast<float>(o.width), static_cast<float>(o.height)}));
    // The software renderer is slow: the logic runs every frame, pixels only when captured.
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless(o.width, o.height);
    if (renderer) d->setRenderer(renderer.get());
    d->setDrawEveryFrame(false);
    if (!session.launch()) {
        std::fprintf(stderr, "salon: the game did not launch\n");
        return 2;
    }
    HeadlessHost host(session, o);
    int code = 0;
    if (!o.scriptFile.empty()) {
        ScriptPlayer player(session, host);
        code = player.play(script);
    } else if (o.autoplay) {
        code = runAutoplay(session, host, o);
    } else if (o.monkeyEvents) {
        code = runMonkey(session, host, o, *o.monkeyEvents);
    } else {
        // Without a limit a plain headless run plays ten seconds.
        host.runFrames(host.limit() >= 0 ? host.limit() : 600);
    }
    // A failed or broken script keeps its code even when it then quits through the game.
    if (session.endRequested() && code == 0) code = session.exitCode();
    // The scenes exit inside finish, and the director holds only a plain pointer to the renderer,
    // so the renderer is freed last.
    session.finish();
    d->setRenderer(nullptr);
    renderer.reset();
    return code;
}

}  // namespace host
