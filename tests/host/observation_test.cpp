// The observation: which changes of a scene become lines, and in what form. The golden files
// rest on this: a change a player notices writes a line, one too small to notice writes none.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "host/run/GameSession.h"
#include "host/record/Observation.h"

namespace {

// Nothing here retains the node, so callers hand it to a parent at once.
eng::Node* named(const char* name, eng::Vec2 at) {
    eng::Node* n = eng::Node::create();
    n->setName(name);
    n->setPosition(at);
    return n;
}

class ObservationTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        // The test's name goes into the file name, so tests running at the same time do not write
        // to one file.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = (std::filesystem::path(SALON_BINARY_DIR) / ("observation-" + test + ".jsonl")).string();
        ASSERT_TRUE(observation.open(path, session));
        scene = eng::Scene::create();
        scene->setName("Probe");
        box = named("box", {100, 100});
        scene->addChild(box);
        eng::Director::getInstance()->runWithScene(scene);
        frame();
        // Called only to move "seen" past these lines; otherwise the first check of each test
        // would get them too.
        written();  // the scene as it came in
    }
    void TearDown() override {
        observation.close();
        eng::Director::getInstance()->reset();
    }
    // The order matters: the loop first applies what is pending, such as a replaced scene, and the
    // observation then looks at the result. Changes made between two calls are therefore reported
    // together.
    void frame() {
        eng::Director::getInstance()->mainLoop(1.0 / 60);
        observation.endOfFrame();
    }
    /// The node, sound and particle lines written since the last call, from "what" on.
    std::vector<std::string> written() {
        // The file is read again from its start on each call while the observation still has it
        // open, so the lines of a frame must have reached it by the time endOfFrame() returns.
        std::ifstream in(path);
        std::vector<std::string> fresh;
        size_t n = 0;
        // The count covers every line, including those filtered out below, because "continue"
        // still runs the increment. Counting only the returned lines would make "seen" fall behind
        // and bring old lines back.
        for (std::string line; std::getline(in, line); ++n) {
            if (n < seen) continue;
            // Whatever stands before "what" is cut off, so the expected texts need not know it. A
            // line without that key is kept whole.
            const size_t what = line.find("\"what\"");
            const std::string rest = what == std::string::npos ? line : line.substr(what);
            if (rest.find("\"gate\"") == std::string::npos && rest.find("\"scene\"") == std::string::npos)
                fresh.push_back(rest);
        }
        seen = n;
        return fresh;
    }

    host::GameSession session;  // never started: no host stand-in, no links
    host::Observation observation;
    std::string path;
    // Plain pointers: the running scene keeps the box alive, so neither is to be used after
    // another scene has replaced this one.
    eng::Scene* scene = nullptr;
    eng::Node* box = nullptr;
    size_t seen = 0;
};

using Lines = std::vector<std::string>;

}  // namespace

// The steps share one box and build on each other, so their order counts. Opacity is written
// rounded down to a multiple of 8, with full 255 kept: 250 and 249 both give 248, 247 gives 240.
// Position is measured from the last written line, not the last frame: 101 is too near 100, but
// 101.5 is 1.5 away and is written as 102, although it moved only 0.5 since the frame before.
TEST_F(ObservationTest, OnlyChangesAPlayerCouldNoticeWriteALine) {
    const struct {
        const char* label;
        std::function<void(eng::Node*)> change;
        Lines lines;
    } steps[] = {
        {"opacity within a step of 8", [](eng::Node* n) { n->setOpacity(250); },
         {R"("what":"node","node":"Probe/box","change":"opacity","from":255,"to":248})"}},
        {"another value in the same step", [](eng::Node* n) { n->setOpacity(249); }, {}},
        {"the next step", [](eng::Node* n) { n->setOpacity(247); },
         {R"("what":"node","node":"Probe/box","change":"opacity","from":248,"to":240})"}},
        {"a move of 1 unit", [](eng::Node* n) { n->setPosition(101, 100); }, {}},
        {"1.5 units from the last line", [](eng::Node* n) { n->setPosition(101.5f, 100); },
         {R"("what":"node","node":"Probe/box","change":"position","from":[100,100],"to":[102,100]})"}},
        {"scale and rotation are not watched", [](eng::Node* n) { n->setScale(2); n->setRotation(30); }, {}},
        {"hidden, then two changes in one frame, sorted",
         [](eng::Node* n) {
             // Set in the opposite order to the expected lines, which are sorted by their text.
             // The children added later still report visible and 255: a line gives a node's own
             // values, not those inherited from its parent.
             n->setVisible(false);
             n->setOpacity(0);
         },
         {R"("what":"node","node":"Probe/box","change":"opacity","from":240,"to":0})",
          R"("what":"node","node":"Probe/box","change":"visible","from":true,"to":false})"}},
        {"a named child added", [](eng::Node* n) { n->addChild(named("star", {5, 6})); },
         {R"("what":"node","node":"Probe/box/star","change":"added","visible":true,"opacity":255,"at":[5,6]})"}},
        {"a second of the same name", [](eng::Node* n) { n->addChild(named("star", {7, 8})); },
         {R"("what":"node","node":"Probe/box/star#2","change":"added","visible":true,"opacity":255,"at":[7,8]})"}},
        {"an unnamed child", [](eng::Node* n) { n->addChild(eng::Node::create()); }, {}},
        {"the first star removed", [](eng::Node* n) { n->getChildByName("star")->removeFromParent(); },
         {R"("what":"node","node":"Probe/box/star","change":"removed"})"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        step.change(box);
        frame();
        // The whole list is compared, so a step with no expected lines also proves that nothing
        // was written. After the first star is removed, the other stays "star#2"; renumbering it
        // would add lines here.
        EXPECT_EQ(written(), step.lines);
    }
}

TEST_F(ObservationTest, ParticlesAreWrittenEachTimeTheyStartAndANewSceneIsTakenAsItStands) {
    eng::ParticleConfig config;
    config.total = 10;
    eng::ParticleSystem* burst = eng::ParticleSystem::createWithConfig(config);
    burst->setPosition(40, 50);
    scene->addChild(burst);
    frame();
    const Lines started{R"("what":"particles","file":"","at":[40,50]})"};
    EXPECT_EQ(written(), started) << "made and started";
    frame();
    EXPECT_EQ(written(), Lines{}) << "still emitting is no new start";
    // Restarted while still emitting: at the end of both frames the system is running, so a
    // comparison of on and off would miss it. The start itself has to be noticed.
    burst->resetSystem();
    frame();
    EXPECT_EQ(written(), started) << "started again";
    burst->stopSystem();
    // Stop and start fall between two frames, so the pause is never seen and only one line is due.
    burst->resetSystem();
    frame();
    EXPECT_EQ(written(), started) << "stopped, then started again";

    eng::Scene* next = eng::Scene::create();
    next->setName("Next");
    next->addChild(named("box", {1, 2}));
    next->addChild(eng::ParticleSystem::createWithConfig(config));
    // Takes effect inside the next frame. The new box has the old one's name but another position,
    // and still no move is written, because the new scene sets a fresh starting point.
    eng::Director::getInstance()->replaceScene(next);
    frame();
    EXPECT_EQ(written(), Lines{}) << "what the new scene holds when it comes in is no change";
    // Shows that the new scene is watched from that starting point on, under its own name in the
    // path.
    next->getChildByName("box")->setVisible(false);
    frame();
    EXPECT_EQ(written(), Lines{R"("what":"node","node":"Next/box","change":"visible","from":true,"to":false})"});
}

TEST_F(ObservationTest, SoundsAreNamedByTheirFileAndAStopByTheFileOfItsEffect) {
    using K = eng::AudioEvent::Kind;
    const auto event = [](K kind, const char* file, unsigned id, bool loop = false) {
        eng::AudioEvent e;
        e.kind = kind;
        e.file = file;
        e.effectId = id;
        e.loop = loop;
        return e;
    };
    // The id is what ties a later stop to its sound: 7 is rub.mp3 and 8 is click.mp3. The events
    // are held until the frame ends and written in text order, so click comes before rub although
    // it was reported second.
    observation.sound(event(K::Effect, "sounds/rub.mp3", 7, true));
    observation.sound(event(K::Effect, "sounds/click.mp3", 8));
    // Loading ahead is not heard, so no line is expected for it.
    observation.sound(event(K::Preload, "sounds/later.mp3", 0));
    frame();
    EXPECT_EQ(written(), (Lines{R"("what":"sound","file":"sounds/click.mp3","change":"started"})",
                                R"("what":"sound","file":"sounds/rub.mp3","change":"started","loop":true})"}));
    // Matched through id 7, which is how the line comes to name rub.mp3; click.mp3 under id 8 is
    // left alone.
    observation.sound(event(K::StopEffect, "", 7));
    eng::AudioEvent volume = event(K::Volume, "", 0);
    volume.volume = 0.5f;
    observation.sound(volume);
    observation.sound(volume);  // the volume it already has: nothing heard
    frame();
    EXPECT_EQ(written(), (Lines{R"("what":"music","change":"volume","to":0.5})",
                                R"("what":"sound","file":"sounds/rub.mp3","change":"stopped"})"}));
}
