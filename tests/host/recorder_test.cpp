// Recording a session: what a player's finger and keys become as script lines, and that the
// node a line names is the one under the finger.
#include <gtest/gtest.h>

#include <jansson.h>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "host/script/Script.h"
#include "host/script/SessionRecorder.h"
#include "host/record/Trace.h"

namespace {

eng::Node* box(const char* name, eng::Vec2 at, eng::Size size) {
    eng::Node* n = eng::Node::create();
    n->setName(name);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setContentSize(size);
    n->setPosition(at);
    return n;
}

class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(box("bg", {320, 480}, {640, 960}));  // too big to stand in for a point
        scene->addChild(box("play", {320, 480}, {120, 120}));
        eng::Node* left = box("left", {150, 200}, {200, 200});
        eng::Node* right = box("right", {490, 200}, {200, 200});
        left->addChild(box("btn", {100, 100}, {100, 100}));
        right->addChild(box("btn", {100, 100}, {100, 100}));
        scene->addChild(left);
        scene->addChild(right);
        scene->addChild(box("hidden", {100, 800}, {100, 100}));
        scene->getChildByName("hidden")->setVisible(false);
        d->runWithScene(scene);
        frames(1);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(1.0 / 60);
    }
    /// The recorded lines, without the heading comment.
    static std::vector<std::string> lines(const host::SessionRecorder& r) {
        std::vector<std::string> out;
        std::string text = r.text(), line;
        for (char c : text) {
            if (c != '\n') { line += c; continue; }
            if (!line.empty() && line[0] != '#') out.push_back(line);
            line.clear();
        }
        return out;
    }
};

}  // namespace

TEST_F(Recorder, PointsNameTheNodeUnderTheFinger) {
    struct Case { eng::Vec2 at; const char* point; } cases[] = {
        {{330, 470}, "@play"},              // inside the button: its name
        {{50, 900}, "50.0 900.0"},          // only the background there: coordinates
        {{100, 800}, "100.0 800.0"},        // a hidden node is not under the finger
        {{150, 200}, "@btn"},               // the first of two "btn": its name finds it
        {{490, 200}, "@right/btn"},         // the second "btn": only its path finds it
        {{80, 130}, "80.0 130.0"},          // in "left", whose centre is its button's: coordinates
    };
    for (const Case& c : cases) EXPECT_EQ(host::scriptPointAt(c.at), c.point) << c.at.x << "," << c.at.y;
}

TEST_F(Recorder, GesturesBecomeLinesWithTheWaitsBetween) {
    host::SessionRecorder r;
    frames(30);                   // half a second after the first frame
    r.down({325, 485});
    frames(3);
    r.up({326, 486});             // a quick press in place: a tap on the node
    frames(60);
    r.down({320, 480});
    frames(1);
    r.move({400, 480});           // away from where it went down: a drag
    r.move({420, 480});           // the same frame: one move line, the last point
    frames(1);
    r.move({450, 480});
    frames(1);
    r.up({450, 480});
    frames(10);
    r.back();
    r.background();
    frames(5);
    r.foreground();
    r.screenshot();
    r.down({325, 485});
    frames(45);                   // held in place longer than a tap
    r.up({325, 485});

    // The replay's own steps count: a tap takes two frames, a down, move, up or back one, so a
    // wait covers only the rest of the time between two gestures.
    const std::vector<std::string> expected = {
        "wait 0.517", "tap @play",
        "wait 1.017", "down @play", "move 420.0 480.0", "move 450.0 480.0", "up 450.0 480.0",
        "wait 0.150", "key back", "background",
        "wait 0.067", "foreground", "screenshot recorded-01",
        "down @play", "wait 0.717", "up 325.0 485.0"};
    EXPECT_EQ(lines(r), expected) << r.text();

    // What was written is a script the player takes.
    host::Script script;
    std::string error;
    EXPECT_TRUE(host::parseScript("recorded.salon", r.text(), script, error)) << error;
}

TEST(TraceText, KeepsEveryByteOfTextThatIsNotUtf8) {
    struct Case { std::string in; const char* out; } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},                   // valid UTF-8 stays as it is
        {"bad \xff byte", "bad \\xFF byte"},
        {"cut \xe2\x82", "cut \\xE2\\x82"},               // a sequence cut short
        {"over\xc0\xaf", "over\\xC0\\xAF"},               // an overlong form
        {"lone \xed\xa0\x80", "lone \\xED\\xA0\\x80"},     // a surrogate half
    };
    for (const Case& c : cases) {
        json_t* v = host::traceText(c.in);
        ASSERT_NE(v, nullptr) << c.out;
        EXPECT_STREQ(json_string_value(v), c.out);
        json_decref(v);
    }
}
