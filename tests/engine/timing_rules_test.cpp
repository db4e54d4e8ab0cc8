// The timing rules of the frame, one row a rule: what runs from which start state, how many
// frames of 1/60 s are stepped, the state looked at then and the frame in which the thing
// completed. Durations are chosen so that they are not whole frames: a step that dropped its
// leftover time, or ran a frame early or late, lands on another frame.
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "engine/scene/Scene.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

// Rows compare this number directly with small frame numbers, so the first frame a row steps must
// read as 1.
unsigned long frameNow() { return Director::getInstance()->getTotalFrames(); }

/// What a row's start sets up and looks at: one node on a running scene, a counter, and the
/// frame in which the row's work completed.
struct Probe {
    Scene* scene = nullptr;
    Node* node = nullptr;
    int count = 0;
    unsigned long doneAt = 0;

    // Only the first call counts, so a callback that runs every frame can call this and still
    // report its first run.
    void done() {
        if (doneAt == 0) doneAt = frameNow();
    }
    // The action keeps a pointer to this probe, so the probe must outlive every frame in which the
    // action may run.
    CallFunc* doneCall() {
        return CallFunc::create([this] { done(); });
    }
    CallFunc* countCall() {
        return CallFunc::create([this] { ++count; });
    }
    /// `action`, then mark the row done.
    Action* thenDone(Action* action) { return Sequence::create({action, doneCall()}); }
    static Scene* sceneNamed(const std::string& name) {
        Scene* s = Scene::create();
        s->setName(name);
        return s;
    }
    // Returns 1 or 0 as a double, so a row can return it from observe or combine it with other
    // numbers.
    double runningSceneIs(const std::string& name) const {
        return Director::getInstance()->getRunningScene()->getName() == name;
    }
};

struct TimingRule {
    const char* what;
    // Runs only inside the test, after the scene is up. Building the table at program start
    // therefore creates no engine object.
    std::function<void(Probe&)> start;
    int frames;
    std::function<double(const Probe&)> observe;
    double expected;
    // Zero can mean "not completed" because the stepped frames count from 1.
    unsigned long doneAt;  ///< frame of completion; 0: not completed within the frames
};

// Each wait is an action of its own, since one action object cannot keep the progress of several
// steps of a sequence.
std::vector<Action*> waits(int n, double seconds) {
    std::vector<Action*> v;
    for (int i = 0; i < n; ++i) v.push_back(DelayTime::create(seconds));
    return v;
}

double count(const Probe& p) { return p.count; }
double x(const Probe& p) { return p.node->getPositionX(); }
double rotation(const Probe& p) { return p.node->getRotation(); }

// To check a row, multiply seconds by 60. A wait of 0.11 s is 6.6 frames, so a hundred take 660;
// rounding each up to 7 would give 700. Four waits of 0.025 s are 1.5 frames each and end at 6,
// not at 8.
const TimingRule kRules[] = {
    // ---- leftover time goes on --------------------------------------------------------------
    {"a hundred waits of 0.11 s end at frame 660",
     [](Probe& p) { p.node->runAction(p.thenDone(Sequence::create(waits(100, 0.11)))); }, 660, count, 0, 660},
    {"four waits of 0.025 s end at frame 6",
     [](Probe& p) { p.node->runAction(p.thenDone(Sequence::create(waits(4, 0.025)))); }, 10, count, 0, 6},
    {"a sequence of spawns passes on what the longest member left",
     [](Probe& p) {
         // In each spawn the move ends after 0.01 s and the wait after 0.025 s, so the wait sets
         // the length. Four of them take 0.1 s, which is 6 frames, and the moves add up to 4 * 10
         // = 40.
         std::vector<Action*> spawns;
         for (int i = 0; i < 4; ++i)
             spawns.push_back(Spawn::create({DelayTime::create(0.025), MoveBy::create(0.01, {10, 0})}));
         p.node->runAction(p.thenDone(Sequence::create(spawns)));
     },
     10, x, 40, 6},
    {"a move of 0.125 s is part way after 4 frames",
     [](Probe& p) { p.node->runAction(p.thenDone(MoveTo::create(0.125, {120, 0}))); }, 4, x, 120 * (4 / 60.0) / 0.125,
     0},
    {"a move of 0.125 s lands on its end in frame 8",
     [](Probe& p) { p.node->runAction(p.thenDone(MoveTo::create(0.125, {120, 0}))); }, 8, x, 120, 8},
    {"an eased move ends in the frame the plain one does",
     [](Probe& p) { p.node->runAction(p.thenDone(EaseCubicInOut::create(MoveTo::create(0.125, {120, 0})))); }, 8, x,
     120, 8},
    {"a wait after a move starts with the move's leftover",
     [](Probe& p) {
         // Each part is 7.5 frames. The move ends in frame 8 with half a frame left, and the wait
         // uses it to end at 15; starting afresh after frame 8 it would end at 16.
         p.node->runAction(p.thenDone(Sequence::create({MoveTo::create(0.125, {120, 0}), DelayTime::create(0.125)})));
     },
     20, x, 120, 15},

    // ---- repeats ----------------------------------------------------------------------------
    {"a repeat of an instant body runs it once a frame",
     [](Probe& p) { p.node->runAction(p.thenDone(Repeat::create(p.countCall(), 5))); }, 3, count, 3, 0},
    {"a repeat of an instant body ends with its last run",
     [](Probe& p) { p.node->runAction(p.thenDone(Repeat::create(p.countCall(), 5))); }, 8, count, 5, 5},
    {"a repeat of ten waits of 0.11 s ends at frame 66",
     [](Probe& p) { p.node->runAction(p.thenDone(Repeat::create(DelayTime::create(0.11), 10))); }, 70, count, 0, 66},
    {"a forever repeat of an instant body runs it once a frame",
     [](Probe& p) { p.node->runAction(RepeatForever::create(p.countCall())); }, 7, count, 7, 0},
    {"a forever repeat of a 0.11 s beat keeps its phase",
     [](Probe& p) {
         // Ten beats of 0.11 s make 1.1 s, or 66 frames. If each beat dropped its leftover it
         // would take 7 frames, and only 9 would fit.
         p.node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.11), p.countCall()})));
     },
     66, count, 10, 0},

    // ---- rotation the short way -------------------------------------------------------------
    {"rotating from 350 to 10 goes forward through 360",
     [](Probe& p) {
         // The turn takes 12 frames and the row looks after 6, half way. The short way from 350 is
         // +20, to 370, so the middle is 360; the angle is not wrapped to 0 on the way.
         p.node->setRotation(350);
         p.node->runAction(p.thenDone(RotateTo::create(0.2, 10)));
     },
     6, rotation, 360, 0},
    {"rotating from 10 to 350 goes back through 0",
     [](Probe& p) {
         // The short way is -20, to -10, so half way is 0. The long way would be at 180.
         p.node->setRotation(10);
         p.node->runAction(p.thenDone(RotateTo::create(0.2, 350)));
     },
     6, rotation, 0, 0},
    {"rotating from minus 170 to 170 goes back through minus 180",
     [](Probe& p) {
         // The short way is -20, to -190, with -180 in the middle.
         p.node->setRotation(-170);
         p.node->runAction(p.thenDone(RotateTo::create(0.2, 170)));
     },
     6, rotation, -180, 0},
    {"rotating the short way still ends on the angle asked for",
     [](Probe& p) {
         // The turn may end on 170 or on -190, which is the same direction. The observer adds two
         // full turns before fmod so that the result is not negative: -190 + 720 = 530, and 530
         // mod 360 = 170.
         p.node->setRotation(-170);
         p.node->runAction(p.thenDone(RotateTo::create(0.2, 170)));
     },
     12, [](const Probe& p) { return std::fmod(p.node->getRotation() + 720.0, 360.0); }, 170, 12},
    {"rotating from 730 to 20 turns 10 degrees forward",
     [](Probe& p) {
         // 730 is two full turns plus 10. The expected middle of 15 shows that the whole turns are
         // taken off the start first: 10 to 20, not 730 to 740.
         p.node->setRotation(730);
         p.node->runAction(p.thenDone(RotateTo::create(0.2, 20)));
     },
     6, rotation, 15, 0},

    // ---- the scheduler ----------------------------------------------------------------------
    {"a callback every 0.11 s runs ten times in 1.1 s",
     [](Probe& p) { p.node->schedule("tick", [&p](double) { ++p.count; }, 0.11); }, 66, count, 10, 0},
    {"a callback every 0.11 s first runs in frame 7",
     [](Probe& p) {
         // 0.11 s is 6.6 frames, so the first run falls in frame 7. The second would be due at
         // 13.2, after the row has ended.
         p.node->schedule("tick", [&p](double) { p.done(); }, 0.11);
     },
     10, count, 0, 7},
    {"a callback scheduled by an action runs from the next frame",
     [](Probe& p) {
         // The wait of 0.05 s ends in frame 3, where the callback is scheduled. It then runs in
         // frames 4, 5 and 6, giving a count of 3 and a first run at 4.
         p.node->runAction(Sequence::create({DelayTime::create(0.05), CallFunc::create([&p] {
                                                 p.node->schedule("each", [&p](double) {
                                                     ++p.count;
                                                     p.done();
                                                 });
                                             })}));
     },
     6, count, 3, 4},
    {"a callback scheduled by a callback runs from the next frame",
     [](Probe& p) {
         // The callback removes itself while it is running and must still get to its next
         // statement. It runs in frame 1, so "second" first runs in frame 2.
         p.node->schedule("first", [&p](double) {
             p.node->unschedule("first");
             p.node->schedule("second", [&p](double) { p.done(); });
         });
     },
     5, count, 0, 2},
    {"a callback scheduled by main-queue work runs from the next frame",
     [](Probe& p) {
         // The work is posted before the first step and runs when the queue drains in frame 1, so
         // what it schedules begins in frame 2.
         Director::getInstance()->getMainQueue()->post([&p] {
             p.node->schedule("each", [&p](double) { p.done(); });
         });
     },
     5, count, 0, 2},

    // ---- what is added during a frame waits for the next ------------------------------------
    {"an action run by an action's callback starts next frame",
     [](Probe& p) {
         // The outer call runs in frame 1. Had the move started in that frame too, x would already
         // be 10, a third of the way.
         p.node->runAction(CallFunc::create([&p] { p.node->runAction(p.thenDone(MoveBy::create(0.05, {30, 0}))); }));
     },
     1, x, 0, 0},
    {"an action run by an action's callback ends a frame after its length",
     [](Probe& p) {
         // The move lasts 3 frames and starts in frame 2, so it fills frames 2, 3 and 4.
         p.node->runAction(CallFunc::create([&p] { p.node->runAction(p.thenDone(MoveBy::create(0.05, {30, 0}))); }));
     },
     5, x, 30, 4},
    {"an action run by a scheduled callback starts next frame",
     [](Probe& p) {
         // Without the unschedule a new move would start every frame and x would pass 30.
         p.node->schedule("once", [&p](double) {
             p.node->unschedule("once");
             p.node->runAction(p.thenDone(MoveBy::create(0.05, {30, 0})));
         });
     },
     5, x, 30, 4},
    {"an action run by main-queue work starts next frame",
     [](Probe& p) {
         Director::getInstance()->getMainQueue()->post(
             [&p] { p.node->runAction(p.thenDone(MoveBy::create(0.05, {30, 0}))); });
     },
     5, x, 30, 4},
    {"an action run on another node during a frame starts next frame",
     [](Probe& p) {
         // The second node joins the scene before the first step, so only the action is new during
         // the frame. A node not yet visited in that frame could otherwise advance its action at
         // once and finish in frame 3.
         Node* other = Node::create();
         p.scene->addChild(other);
         p.node->runAction(CallFunc::create([&p, other] {
             other->runAction(Sequence::create({MoveBy::create(0.05, {30, 0}), p.doneCall()}));
         }));
     },
     5, count, 0, 4},

    // ---- the main queue ---------------------------------------------------------------------
    {"work posted while the queue drains runs next frame",
     [](Probe& p) {
         // One frame is stepped, so only the outer work has run: count is 1 and done() has not
         // been reached. A queue that drained until empty would give 2.
         Director::getInstance()->getMainQueue()->post([&p] {
             ++p.count;
             Director::getInstance()->getMainQueue()->post([&p] {
                 ++p.count;
                 p.done();
             });
         });
     },
     1, count, 1, 0},
    {"work posted by queued work is done in the frame after",
     [](Probe& p) {
         // The outer work runs in frame 1 and the inner in frame 2.
         Director::getInstance()->getMainQueue()->post([&p] {
             Director::getInstance()->getMainQueue()->post([&p] { p.done(); });
         });
     },
     3, count, 0, 2},

    // ---- scene replacement ------------------------------------------------------------------
    {"the last replacement asked in a frame wins",
     [](Probe& p) {
         // Both requests come from one callback in frame 3. The row then asks the director for the
         // running scene and leaves p.scene and p.node alone, since they belong to the scene that
         // was replaced.
         p.node->runAction(Sequence::create({DelayTime::create(0.05), CallFunc::create([] {
                                                 Director::getInstance()->replaceScene(Probe::sceneNamed("first"));
                                                 Director::getInstance()->replaceScene(Probe::sceneNamed("second"));
                                             })}));
     },
     5, [](const Probe& p) { return p.runningSceneIs("second"); }, 1, 0},
    {"a replacement asked in a frame is applied at its end",
     [](Probe& p) {
         p.node->runAction(Sequence::create({DelayTime::create(0.05), CallFunc::create([&p] {
                                                 Director::getInstance()->replaceScene(Probe::sceneNamed("next"));
                                                 // Records whether the new scene is running right
                                                 // after the request. The observer weighs this by 10,
                                                 // so 1 means "not yet then, but by the end of frame
                                                 // 3", while an immediate switch would give 11.
                                                 p.count = p.runningSceneIs("next");
                                             })}));
     },
     3, [](const Probe& p) { return p.count * 10 + p.runningSceneIs("next"); }, 1, 0},

    // ---- stopping by tag --------------------------------------------------------------------
    {"stopping by tag stops one of two tagged actions",
     [](Probe& p) {
         // Both actions share tag 7 and would count at 0.5 s, frame 30. The stop comes at 0.25 s,
         // frame 15, so one is left to count; stopping both would give 0, stopping none 2.
         for (int i = 0; i < 2; ++i) {
             Action* later = Sequence::create({DelayTime::create(0.5), p.countCall()});
             // The tag goes on the whole sequence, the action handed to the node, because that is
             // what a stop by tag has to find.
             later->setTag(7);
             p.node->runAction(later);
         }
         p.node->runAction(
             Sequence::create({DelayTime::create(0.25), CallFunc::create([&p] { p.node->stopActionByTag(7); })}));
     },
     60, count, 1, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimingRule. Without it a failing row would be printed as raw bytes.
void PrintTo(const TimingRule& r, std::ostream* os) { *os << r.what; }

// GoogleTest accepts only letters, digits and underscores here and wants unique names. "four waits
// of 0.025 s end at frame 6" becomes "FourWaitsOf0025SEndAtFrame6", so two rows must differ in
// more than case after a break or punctuation.
std::string timingRuleName(const ::testing::TestParamInfo<TimingRule>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c; ++c) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

}  // namespace

class TimingRuleTest : public EngineTest, public ::testing::WithParamInterface<TimingRule> {};

TEST_P(TimingRuleTest, HoldsFrameByFrame) {
    const TimingRule& rule = GetParam();
    // The callbacks of a row hold references to this local, so all stepping has to happen before
    // the test body returns.
    Probe probe;
    probe.scene = Probe::sceneNamed("start");
    Director::getInstance()->runWithScene(probe.scene);
    probe.node = Node::create();
    probe.scene->addChild(probe.node);
    // The scene is running and holds the node before the row starts, so what start() adds is there
    // before the first step and takes part in frame 1.
    rule.start(probe);
    frames(rule.frames);
    // The tolerance absorbs the rounding of many summed steps of 1/60 s; the frame of completion
    // below has to match exactly.
    EXPECT_NEAR(rule.observe(probe), rule.expected, 1e-3) << "state after " << rule.frames << " frames";
    EXPECT_EQ(probe.doneAt, rule.doneAt) << "frame of completion";
}

// kRules has to be defined above this line: objects in one source file are initialized in order,
// and ValuesIn copies the rows.
INSTANTIATE_TEST_SUITE_P(Rules, TimingRuleTest, ::testing::ValuesIn(kRules), timingRuleName);
