// The monkey's own judgement: it sends every event it was asked for, it calls the game stuck
// when the touch gate stays closed with no dialog open, and it counts every scene that ran.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/SettingsKeys.h"
#include "host/run/GameSession.h"
#include "host/tour/Monkey.h"

namespace {

/// Frames of 1/60 s on whatever scene runs: no game launched, only the host's services.
class Frames : public host::ScriptHost {
public:
    explicit Frames(long gameEndsAtFrame) : endsAt_(gameEndsAtFrame) {}
    /// After the first frame, replace the scene with `next` within the same event's frames.
    void replaceAfterFirstFrame(eng::Scene* next) { next_ = next; }
    bool runFrames(long n) override {
        for (long i = 0; i < n; ++i) {
            if (endsAt_ >= 0 && run_ >= endsAt_) return false;  // as when "yes" was tapped
            eng::Director::getInstance()->mainLoop(1.0 / 60);
            ++run_;
            if (next_ && run_ == 1) {
                eng::Director::getInstance()->replaceScene(next_);
                next_ = nullptr;
                n = std::max(n, i + 2);  // the frame that applies it belongs to the same event
            }
        }
        return true;
    }
    bool screenshot(const std::string&, std::string&) override { return false; }

private:
    long endsAt_;
    long run_ = 0;
    eng::Scene* next_ = nullptr;
};

struct Case {
    const char* name;
    bool gateOpen;
    long events;
    long gameEndsAtFrame;  // -1: never
    const char* failure;   // what the report says, "" for none
};

class MonkeyJudgement : public ::testing::TestWithParam<Case> {};

/// A headless session with a data folder of its own (cases run as processes side by side),
/// its first scene a plain one of the given name; removes the folder when done.
struct StillSession {
    explicit StillSession(const std::string& folderName, const char* sceneName) {
        data = (std::filesystem::temp_directory_path() / (folderName + "-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(data);
        options.headless = true;
        options.dataDir = data;
        options.seed = 5;
        std::string error;
        started = session.start(options, error);
        EXPECT_TRUE(started) << error;
        if (!started) return;
        eng::Director* d = eng::Director::getInstance();
        d->setOpenGLView(eng::GLView::create("test"));
        eng::Scene* scene = eng::Scene::create();
        scene->setName(sceneName);
        d->runWithScene(scene);
    }
    ~StillSession() {
        if (started) session.finish();
        std::filesystem::remove_all(data);
    }
    std::string data;
    host::Options options;
    host::GameSession session;
    bool started = false;
};

}  // namespace

TEST_P(MonkeyJudgement, OfTheGate) {
    const Case& c = GetParam();
    StillSession still("salon-monkey-test-" + std::string(c.name), "Still");
    ASSERT_TRUE(still.started);
    settings::set(settings::touchState, c.gateOpen);

    Frames frames(c.gameEndsAtFrame);
    const host::MonkeyReport r = host::playMonkey(still.session, frames, still.options, c.events);
    if (*c.failure) {
        EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
        EXPECT_LT(r.sent, c.events) << "a failed run says how far it got";
    } else {
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(r.sent, c.events);
    }
    if (!c.gateOpen) {
        EXPECT_GT(r.longestClosedGate, host::kStuckGateSeconds);
        EXPECT_LT(r.longestClosedGate, host::kStuckGateSeconds + 2.5) << "it stops soon after the limit";
    }
    EXPECT_GT(r.gateChecks, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonkeyJudgement,
                         ::testing::Values(Case{"GateOpenEveryEventSent", true, 400, -1, ""},
                                           Case{"GateClosedNoDialogIsStuck", false, 100000, -1, "stayed closed"},
                                           Case{"GameEndingEarlyFails", true, 400, 300, "the game ended after"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyScenes, ASceneLeftWithinOneEventsFramesIsCounted) {
    StillSession still("salon-monkey-scenes", "First");
    ASSERT_TRUE(still.started);
    eng::Scene* second = eng::Scene::create();
    second->setName("Second");
    second->retain();  // past the first frame's autorelease pool
    settings::set(settings::touchState, true);

    Frames frames(-1);
    frames.replaceAfterFirstFrame(second);
    const host::MonkeyReport r = host::playMonkey(still.session, frames, still.options, 20);
    EXPECT_EQ(r.scenes, (std::set<std::string>{"First", "Second"}));
    second->release();
}
