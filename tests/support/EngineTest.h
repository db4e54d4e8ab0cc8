#pragma once
// The shared fixture of engine and game tests: a fresh director on a 640 x 960 exact-fit view
// driven by a virtual clock, with the log observed and everything released afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/services/UserDefault.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/net/HttpClient.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"

namespace salon_test {

constexpr double kFrame = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        eng::FileUtils::getInstance()->reset();
        eng::Platform::get().reset();
        eng::AudioEngine::getInstance()->reset();
        // Never the user's own settings file: a store in memory until a test opens one.
        eng::UserDefault::reset();
        eng::GLView* view = eng::GLView::create("test", {640, 960});
        view->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::ExactFit);
        d->setOpenGLView(view);
        eng::setLogHook([this](eng::LogLevel level, const std::string& line) {
            logs.push_back(line);
            if (level >= eng::LogLevel::Error) errors.push_back(line);
        });
    }

    void TearDown() override {
        // Callbacks and observers may capture this test's objects: drop them before they die.
        eng::HttpClient::getInstance()->cancelAll();
        eng::AudioEngine::getInstance()->reset();
        eng::Director::getInstance()->reset();
        eng::setLogHook(nullptr);
        eng::AutoreleasePool::current().drain();
    }

    /// Run `n` frames of `frameLength` seconds.
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(frameLength);
    }
    /// Run frames until `seconds` of game time have passed (rounded to whole frames).
    void wait(double seconds) { frames(static_cast<int>(seconds / frameLength + 0.5)); }
    /// One frame of `seconds`, as when the device stalls (0.1 s: a dropped handful of frames).
    void hitch(double seconds) { eng::Director::getInstance()->mainLoop(seconds); }

    /// Touch phases at a design-space point (id 0), delivered through the dispatcher.
    void touchDown(eng::Vec2 p) { touch(p, 0); }
    void touchMove(eng::Vec2 p) { touch(p, 1); }
    void touchUp(eng::Vec2 p) { touch(p, 2); }
    /// Down and up in consecutive frames.
    void tap(eng::Vec2 p) {
        touchDown(p);
        frames(1);
        touchUp(p);
        frames(1);
    }

    std::vector<std::string> logs;
    std::vector<std::string> errors;
    /// The length of the frames `frames` and `wait` step: 1/60 s as on the phone, or another
    /// rate (1/30 s) to show that timings do not depend on it.
    double frameLength = kFrame;

private:
    void touch(eng::Vec2 p, int phase) {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        if (!touch_) touch_ = eng::Touch::create(0);
        touch_->setTouchInfo(eng::Director::getInstance()->getOpenGLView()->designToView(p), p, phase == 0);
        switch (phase) {
            case 0: events->dispatchTouchBegan(touch_.get()); break;
            case 1: events->dispatchTouchMoved(touch_.get()); break;
            default: events->dispatchTouchEnded(touch_.get()); touch_.reset(); break;
        }
    }
    eng::RefPtr<eng::Touch> touch_;
};

}  // namespace salon_test
