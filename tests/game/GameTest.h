#pragma once
// The scenario fixture: the game launched as the platform would launch it, on the headless
// director, observed only from outside — the messages the host receives, the sounds, the
// URLs, the settings, the scene names and the nodes of the running scene.
#include <jansson.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/services/UserDefault.h"
#include "game/app/AppInit.h"
#include "game/app/SearchPaths.h"
#include "game/bridge/HostChannel.h"
#include "game/bridge/NDKHelper.h"
#include "game/frame/ParentalGate.h"
#include "game/frame/SettingsKeys.h"

namespace salon_test {

/// One message the game sent to the host.
struct SentMessage {
    std::string name;
    std::string params;  ///< the parameters as compact JSON, "" when the message had none
    std::string json;    ///< the whole text the host received
};

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dataDir = std::filesystem::temp_directory_path() /
                  ("salon-game-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(std::string(SALON_SOURCE_DIR) + "/resources");
        // Scenes made without a launch find their files as after one.
        for (const char* path : kGameSearchPaths) files->addSearchPath(path);
        files->setWritablePath(dataDir.string());
        eng::UserDefault::reopen((dataDir / eng::UserDefault::kFileName).string());
        eng::AudioEngine::getInstance()->reset();
        eng::AudioEngine::getInstance()->addObserver([this](const eng::AudioEvent& e) { sounds.push_back(e); });
        eng::Platform::get().addUrlObserver([this](const std::string& url) { urls.push_back(url); });
        HostChannel::install(std::make_shared<InProcessHostChannel>([this](const std::string& json) { record(json); }));
        while (!NDKHelper::GetSelectors().empty()) NDKHelper::RemoveAtIndex(0);
        ParentalGate::endPause();  // each test is a launch of its own
        // The view the platform made: the phone's screen, before the game sets its design size.
        eng::Director::getInstance()->setOpenGLView(eng::GLView::create("thisGame", {640, 960}));
    }

    void TearDown() override {
        HostChannel::install(nullptr);
        while (!NDKHelper::GetSelectors().empty()) NDKHelper::RemoveAtIndex(0);
        EngineTest::TearDown();
        eng::AudioEngine::getInstance()->reset();
        eng::UserDefault::reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // ---- launching ------------------------------------------------------------------------
    /// Start the game on a screen of `frame` device pixels, as the platform does: the init
    /// hook, the surface attributes, then the launch.
    bool launch(eng::Size frame = {640, 960}) {
        eng::Director::getInstance()->getOpenGLView()->setFrameSize(frame);
        salonAppInit(nullptr);
        eng::Application* app = eng::Application::getInstance();
        if (!app) return false;
        app->initGLContextAttrs();
        return app->applicationDidFinishLaunching();
    }
    /// Run a scene directly (after launch or without it), replacing whatever runs.
    void runScene(eng::Scene* scene) {
        eng::Director* d = eng::Director::getInstance();
        if (d->getRunningScene()) d->replaceScene(scene);
        else d->runWithScene(scene);
        frames(1);
    }
    void background() { eng::Application::getInstance()->applicationDidEnterBackground(); }
    void foreground() { eng::Application::getInstance()->applicationWillEnterForeground(); }

    // ---- looking at the game ---------------------------------------------------------------
    /// The name of the scene on screen: the incoming one during a transition.
    std::string sceneName() const {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) s = t->getInScene();
        return s ? s->getName() : "";
    }
    /// The layer of the running scene (its first child), cast to the scene class.
    template <class L>
    L* sceneLayer() const {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) s = t->getInScene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<L*>(s->getChildren().front());
    }
    /// The first node called `name` in the running scene, depth first.
    eng::Node* node(const std::string& name) const {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) s = t->getInScene();
        return s ? s->findDescendant(name) : nullptr;
    }
    /// The centre of a node's bounding box in world space.
    static eng::Vec2 centreOf(const eng::Node* n) {
        const eng::Size size = n->getContentSize();
        return n->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void tapNode(const eng::Node* n) {
        ASSERT_NE(n, nullptr);
        tap(centreOf(n));
    }
    void pressBack() {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(eng::KeyCode::Back, true);
        events->dispatchKey(eng::KeyCode::Back, false);
        frames(1);
    }
    /// The host sends `json` through the same entry the phone's host calls.
    void hostSends(const std::string& json) { NDKHelper::HandleIncomingText(json); }
    /// Answer the parental gate on screen as a grown-up would; false when none shows.
    bool passParentalGate() {
        ParentalGate* gate = ParentalGate::current();
        if (!gate) return false;
        for (int digit : gate->question()) tapNode(gate->keyOf(digit));
        frames(1);
        return ParentalGate::current() == nullptr;
    }

    // ---- what the host received ------------------------------------------------------------
    /// Names of the messages sent so far, in order.
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const SentMessage& m : sent) names.push_back(m.name);
        return names;
    }
    size_t countSent(const std::string& name) const {
        size_t n = 0;
        for (const SentMessage& m : sent) n += m.name == name;
        return n;
    }
    /// Files of the effects started so far.
    std::vector<std::string> effects() const {
        std::vector<std::string> files;
        for (const eng::AudioEvent& e : sounds)
            if (e.kind == eng::AudioEvent::Kind::Effect) files.push_back(e.file);
        return files;
    }

    std::vector<SentMessage> sent;
    std::vector<eng::AudioEvent> sounds;
    std::vector<std::string> urls;
    std::filesystem::path dataDir;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    void record(const std::string& json) {
        SentMessage m;
        m.json = json;
        json_error_t error;
        if (json_t* root = json_loads(json.c_str(), 0, &error)) {
            if (const char* name = json_string_value(json_object_get(root, "calling_method_name"))) m.name = name;
            if (json_t* params = json_object_get(root, "calling_method_params")) {
                char* text = json_dumps(params, JSON_COMPACT | JSON_SORT_KEYS);
                if (text) m.params = text;
                std::free(text);
            }
            json_decref(root);
        }
        sent.push_back(std::move(m));
    }
};

}  // namespace salon_test
