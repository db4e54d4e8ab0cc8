#include "host/run/GameSession.h"

#include <jansson.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"
#include "engine/services/UserDefault.h"
#include "game/app/AppInit.h"
#include "game/frame/SettingsKeys.h"

namespace host {

namespace {

std::string exeDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
    return self.parent_path().string();
}

}  // namespace

std::string findResourceDir(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    namespace fs = std::filesystem;
    std::error_code ec;
    // build/<preset>/host/salon → the source tree's resources/; an installed copy keeps them beside it.
    for (fs::path dir = exeDir(argv0); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
        if (dir == dir.parent_path()) break;
    }
    return "resources";
}

std::string GameSession::runningSceneName() {
    eng::Scene* s = eng::Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) s = t->getInScene();
    return s ? s->getName() : "";
}

bool GameSession::start(const Options& o, std::string& error) {
    if (!trace_.open(o.traceFile)) {
        error = "cannot write the trace to " + o.traceFile;
        return false;
    }
    if (!observation_.open(o.observeFile, *this)) {
        error = "cannot write the observation to " + o.observeFile;
        return false;
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    resourceDir_ = findResourceDir(o.resourceDir, nullptr);
    files->setResourceRoot(resourceDir_);
    if (!o.dataDir.empty()) {
        if (!eng::makeDirectories(o.dataDir)) {
            error = "cannot use the data folder " + o.dataDir;
            return false;
        }
        files->setWritablePath(o.dataDir);
    }
    // Headless runs keep a fixed seed, so a script gives the same trace every time; the window
    // is played, and draws its own sequence at start-up unless --seed was given.
    if (o.headless || o.seedGiven) eng::Platform::get().seedRandom(o.seed);

    eng::setLogHook([this](eng::LogLevel level, const std::string& line) {
        trace_.log(eng::logLevelName(level), line);
        // Errors and warnings reach the user too, unless the trace already goes to stdout.
        if (level >= eng::LogLevel::Warning) std::fprintf(stderr, "salon: %s: %s\n", eng::logLevelName(level), line.c_str());
    });
    // Opened after the log hook, so a damaged settings file is reported in the trace.
    eng::UserDefault::reopen();
    // On the desktop the command line is the build: the gate and the carried look are on
    // exactly when asked for.
    settings::set(settings::parentalGate, o.parentalGate);
    settings::set(settings::carryLook, o.carryLook);
    platformObservers_.push_back(eng::Platform::get().addPlatformLogObserver(
        [this](const std::string& tag, eng::LogLevel level, const std::string& text) {
            trace_.log(std::string(eng::logLevelName(level)) + "/" + tag, text);
        }));
    platformObservers_.push_back(eng::Platform::get().addUrlObserver([this](const std::string& url) { urls_.push(url); }));
    eng::Platform::get().setEndHandler([this](int code) {
        endRequested_ = true;
        exitCode_ = code;
        eng::UserDefault::getInstance()->flush();
        trace_.exit(code);
    });
    audioObserver_ = eng::AudioEngine::getInstance()->addObserver([this](const eng::AudioEvent& e) {
        sounds_.push(e);
        observation_.sound(e);
        if (!trace_.enabled()) return;
        json_t* details = json_object();
        using K = eng::AudioEvent::Kind;
        if (e.kind == K::Music || e.kind == K::Effect) json_object_set_new(details, "loop", json_boolean(e.loop));
        if (e.kind == K::Volume) json_object_set_new(details, "volume", json_real(e.volume));
        if (e.kind == K::Effect) {
            json_object_set_new(details, "pitch", json_real(e.pitch));
            json_object_set_new(details, "pan", json_real(e.pan));
            json_object_set_new(details, "gain", json_real(e.gain));
        }
        if (!e.ok) json_object_set_new(details, "missing", json_true());
        trace_.sound(eng::audioEventKindName(e.kind), e.file, details);
        json_decref(details);
    });
    settingsObserver_ = eng::UserDefault::addObserver(
        [this](const std::string& key, const std::string& value) { trace_.setting(key, value); });
    frameObserver_ = eng::Director::getInstance()->addFrameObserver([this] { watchScenes(); });
    captureObserver_ = eng::addCaptureObserver([this](bool ok, const std::string& path) { trace_.capture(ok, path); });

    HostStandIn::Config config;
    config.bannerPixels = o.bannerPixels;
    config.openUrls = o.openUrls;
    config.noAds = o.noAds;
    galleryDir_ = files->getWritablePath() + "gallery";
    config.galleryDir = galleryDir_;
    standIn_ = std::make_unique<HostStandIn>(config, &trace_);
    // After the stand-in's own frame hook, so a frame's messages are there to be read.
    observeObserver_ = eng::Director::getInstance()->addFrameObserver([this] { observation_.endOfFrame(); });
    eng::Director::getInstance()->setOverlayDrawer([this](eng::Renderer& r) { standIn_->drawOverlay(r); });
    started_ = true;
    return true;
}

bool GameSession::launch() {
    salonAppInit(nullptr);
    eng::Application* app = eng::Application::getInstance();
    if (!app) return false;
    app->initGLContextAttrs();
    const bool ok = app->applicationDidFinishLaunching();
    watchScenes();
    return ok;
}

void GameSession::watchScenes() {
    const std::string name = runningSceneName();
    const bool inTransition = eng::Director::getInstance()->isInTransition();
    if (name != lastScene_) {
        trace_.scene(name, "entered");
        if (!inTransition) trace_.scene(name, "finished");
    } else if (lastInTransition_ && !inTransition) {
        trace_.scene(name, "finished");
    }
    lastScene_ = name;
    lastInTransition_ = inTransition;
}

void GameSession::finish() {
    if (!started_) return;
    started_ = false;
    eng::HttpClient::getInstance()->cancelAll();
    // What the engine says while it shuts down is not part of the run; only its warnings and
    // errors reach the user, in the same form as during the run.
    observation_.endOfFrame();
    observation_.close();
    trace_.close();
    eng::setLogHook([](eng::LogLevel level, const std::string& line) {
        if (level >= eng::LogLevel::Warning) std::fprintf(stderr, "salon: %s: %s\n", eng::logLevelName(level), line.c_str());
    });
    eng::Director* d = eng::Director::getInstance();
    d->setOverlayDrawer(nullptr);
    d->removeFrameObserver(frameObserver_);
    d->removeFrameObserver(observeObserver_);
    eng::removeCaptureObserver(captureObserver_);
    eng::AudioEngine::getInstance()->removeObserver(audioObserver_);
    eng::UserDefault::removeObserver(settingsObserver_);
    for (int id : platformObservers_) eng::Platform::get().removeObserver(id);
    platformObservers_.clear();
    eng::UserDefault::getInstance()->flush();
    standIn_.reset();
    d->setRenderer(nullptr);
    d->reset();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    eng::setLogHook(nullptr);
}

}  // namespace host
