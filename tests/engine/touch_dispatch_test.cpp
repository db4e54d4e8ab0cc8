// Touch, key and acceleration dispatch: claims, swallowing, priorities, dead listeners.
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

// Plays touches, keys and tilts into the engine's dispatcher and compares who was called, and in
// what order, with an expected list. A probe describes a touch listener by its name and its answer
// to a touch; the fixture turns it into callbacks that append to one shared vector, which a test
// reads after playing its touches. Nodes join a scene that the set-up has already started, since
// listeners of nodes outside it stay silent. The later tests use plain counters and values for
// keys, coordinates, menu taps and a progress bar.
struct Probe {
    std::string name;
    bool claims = true;
    bool swallows = false;
};

class TouchDispatchTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, before this fixture asks the director to run a scene.
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    /// A node in the scene with a listener that records "name:phase".
    Node* addProbe(const Probe& p, int localZ = 0, float globalZ = 0) {
        Node* n = Node::create();
        n->setGlobalZOrder(globalZ);
        scene->addChild(n, localZ);
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener(p), n);
        return n;
    }
    EventListenerTouchOneByOne* listener(const Probe& p) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(p.swallows);
        // The probe is captured by value: callers pass temporaries that are gone long before a
        // touch arrives. The returned flag is the claim, and without it the moved and ended
        // callbacks below stay silent for that touch.
        l->onTouchBegan = [this, p](Touch*, Event*) { heard.push_back(p.name + ":began"); return p.claims; };
        l->onTouchMoved = [this, p](Touch*, Event*) { heard.push_back(p.name + ":moved"); };
        l->onTouchEnded = [this, p](Touch*, Event*) { heard.push_back(p.name + ":ended"); };
        return l;
    }
    Scene* scene = nullptr;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

}  // namespace

TEST_F(TouchDispatchTest, FrontToBackByDrawingOrderAndOnlyClaimersHearTheRest) {
    addProbe({"back"}, 0);
    addProbe({"front", false}, 5);  // drawn last: asked first, does not claim
    touchDown({1, 1});
    touchMove({2, 2});
    touchUp({2, 2});
    EXPECT_EQ(heard, (Heard{"front:began", "back:began", "back:moved", "back:ended"}));
}

// Tree order alone would ask treeFront first (10 against 0), but a global z of 1 against 0
// outranks it. Neither probe swallows, so both hear the touch and just the first entry is
// compared.
TEST_F(TouchDispatchTest, GlobalZBeatsTreeOrder) {
    addProbe({"treeFront"}, 10, 0);
    addProbe({"globalFront"}, 0, 1);
    touchDown({1, 1});
    EXPECT_EQ(heard.front(), "globalFront:began");
}

TEST_F(TouchDispatchTest, ASwallowingClaimHidesTheTouchFromLaterListeners) {
    addProbe({"back"}, 0);
    addProbe({"front", true, true}, 1);
    tap({1, 1});
    EXPECT_EQ(heard, (Heard{"front:began", "front:ended"}));
}

// Registration order (graph, 1, -1) differs from the expected order on purpose: negative numbers
// come before the scene graph and positive ones after it. All three claim without swallowing, so
// one touch down reaches them all.
TEST_F(TouchDispatchTest, FixedPrioritiesComeByTheirNumberAroundTheSceneGraph) {
    addProbe({"graph"});
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithFixedPriority(listener({"after", true}), 1);
    events->addEventListenerWithFixedPriority(listener({"before", true}), -1);
    touchDown({1, 1});
    EXPECT_EQ(heard, (Heard{"before:began", "graph:began", "after:began"}));
}

TEST_F(TouchDispatchTest, ListenersOfNodesNotRunningOrGoneHearNothing) {
    Node* removed = addProbe({"removed"});
    Node* offstage = Node::create();  // never added to the running scene
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener({"offstage"}),
                                                                                         offstage);
    removed->removeFromParent();
    frames(2);  // the removed node is freed with the pool
    tap({1, 1});
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(heard.empty()) << heard.front();
}

// The claim is made while the node is alive, then the node goes before the move and the up. Both
// must find no receiver, which leaves the began entry alone in the list.
TEST_F(TouchDispatchTest, RemovingTheClaimingNodeMidTouchIsSafe) {
    Node* n = addProbe({"gone"});
    touchDown({1, 1});
    n->removeFromParent();
    frames(2);
    touchMove({2, 2});
    touchUp({2, 2});
    EXPECT_EQ(heard, (Heard{"gone:began"}));
}

// A listener over another: whether it claims, swallows or removes itself inside its began
// decides who hears the rest of the touch.
struct ClaimCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of letters and digits.
    const char* name;
    bool claims, swallows, removesItselfOnBegan;
    Heard heard;  // a touch down, a move and an up
};

class ClaimTest : public TouchDispatchTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, WhoHearsTheTouch) {
    const ClaimCase& c = GetParam();
    addProbe({"under"}, 0);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    EventListenerTouchOneByOne* over = listener({"over", c.claims, c.swallows});
    if (c.removesItselfOnBegan) {
        // Replaces the recording callback from listener() but writes the same "over:began" entry.
        // The removal happens while the dispatcher is still inside this call, and the claim is
        // returned after it, so the answer comes from a listener that is no longer registered.
        over->onTouchBegan = [this, over, events, claims = c.claims](Touch*, Event*) {
            heard.push_back("over:began");
            events->removeEventListener(over);
            return claims;
        };
    }
    // A negative priority puts this listener ahead of "under", which sits in the scene graph, so
    // its answer decides what "under" gets.
    events->addEventListenerWithFixedPriority(over, -1);
    touchDown({1, 1});
    touchMove({2, 2});
    touchUp({2, 2});
    EXPECT_EQ(heard, c.heard);
}

// In both refusal rows swallows is true, yet "under" hears the whole touch: swallowing counts only
// together with a claim. A listener that removed itself gets no moved or ended, even where it
// claimed.
INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimTest,
    ::testing::Values(
        ClaimCase{"SwallowingClaim", true, true, false, {"over:began", "over:moved", "over:ended"}},
        // A window that closes on the tap: the touch was its, nothing under it hears it.
        ClaimCase{"SwallowingClaimThatRemovesItself", true, true, true, {"over:began"}},
        ClaimCase{"SharedClaimThatRemovesItself", true, false, true,
                  {"over:began", "under:began", "under:moved", "under:ended"}},
        ClaimCase{"RefusalThatRemovesItself", false, true, true,
                  {"over:began", "under:began", "under:moved", "under:ended"}},
        ClaimCase{"Refusal", false, true, false, {"over:began", "under:began", "under:moved", "under:ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchDispatchTest, RemoveAllEventListenersRemovesEveryKind) {
    addProbe({"touch"});
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    int keys = 0, tilts = 0;
    auto* keyboard = EventListenerKeyboard::create();
    // Adds 1 for Back and 0 for another key. The false passed to dispatchKey() below means a
    // release, which is why this callback counts it.
    keyboard->onKeyReleased = [&](KeyCode code, Event*) { keys += code == KeyCode::Back; };
    events->addEventListenerWithSceneGraphPriority(keyboard, scene);
    events->addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create([&](const Acceleration&, Event*) { ++tilts; }), scene);
    // Both counters must reach 1 before the removal; otherwise their staying at 1 afterwards would
    // prove nothing.
    events->dispatchKey(KeyCode::Back, false);
    events->dispatchAcceleration({0, 0, -1, 0});
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(tilts, 1);
    events->removeAllEventListeners();
    EXPECT_EQ(events->listenerCount(), 0u);
    events->dispatchKey(KeyCode::Back, false);
    events->dispatchAcceleration({0, 0, -1, 0});
    tap({1, 1});
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(tilts, 1);
    EXPECT_EQ(heard, (Heard{}));
}

TEST_F(TouchDispatchTest, AKeyStoppedByOneListenerGoesNoFurther) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Hides the fixture's vector of the same name, so this test's entries are bare listener names
    // without a phase.
    std::vector<std::string> heard;
    auto listen = [&](const char* who, bool stops, int priority) {
        auto* k = EventListenerKeyboard::create();
        // The vector is captured by reference, but who and stops by value, because they are
        // parameters of listen and end when it returns.
        k->onKeyPressed = [&heard, who, stops](KeyCode, Event* e) {
            heard.push_back(who);
            if (stops) e->stopPropagation();
        };
        events->addEventListenerWithFixedPriority(k, priority);
    };
    // Registered out of order: by number they run -2, -1, 5. The one at -1 stops the key, so
    // "late" at 5 is never called.
    listen("late", false, 5);
    listen("first", false, -2);
    listen("stopper", true, -1);
    events->dispatchKey(KeyCode::Back, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "stopper"}));
    // The callbacks refer to this test's local vector, so they are removed before it goes out of
    // scope.
    events->removeAllEventListeners();
}

TEST_F(EngineTest, ViewPointsMapToDesignSpaceUnderExactFit) {
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize({1080, 1920});
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    // View y grows downwards and design y upwards, and each axis has its own scale: 640/1080
    // across, 960/1920 down. For (108, 192), x is 108 * 640 / 1080 = 64 and y is 960 - 192 / 2 =
    // 864.
    struct Case { Vec2 view, design; } cases[] = {
        {{0, 0}, {0, 960}}, {{1080, 1920}, {640, 0}}, {{540, 960}, {320, 480}}, {{108, 192}, {64, 864}}};
    for (const Case& c : cases) {
        const Vec2 d = view->viewToDesign(c.view);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
        // Mapping back must return the starting point; the tolerance allows for rounding, as
        // 640/1080 has no exact float value.
        const Vec2 back = view->designToView(d);
        EXPECT_NEAR(back.x, c.view.x, 1e-3);
        EXPECT_NEAR(back.y, c.view.y, 1e-3);
    }
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), (Size{640, 960}));
}

// ---- menus ----------------------------------------------------------------------------------

TEST_F(TouchDispatchTest, MenuItemFiresOnReleaseOverItselfOnly) {
    // Four bytes a pixel, all 255: an opaque white picture of 100 x 40.
    auto* texture = Texture2D::createWithPixels(100, 40, std::vector<uint8_t>(100 * 40 * 4, 255));
    int taps = 0;
    auto* normal = Sprite::createWithTexture(texture);
    auto* item = MenuItemImage::create("", "", nullptr);
    EXPECT_EQ(item, nullptr) << "an item needs its normal image";
    auto* plain = MenuItemImage::createWithSprites(normal, nullptr, nullptr, [&](Ref*) { ++taps; });
    // Ends the test here on null, since the lines below use the pointer.
    ASSERT_NE(plain, nullptr);
    plain->setPosition(320, 480);
    scene->addChild(Menu::create(plain));

    tap({320, 480});
    EXPECT_EQ(taps, 1);
    touchDown({320, 480});
    // The finger ends 280 units to the right of the press, more than the picture's width of 100,
    // so the release cannot be over the item.
    touchMove({600, 900});  // slid off the item
    touchUp({600, 900});
    EXPECT_EQ(taps, 1);
    plain->setEnabled(false);
    tap({320, 480});
    EXPECT_EQ(taps, 1);
}

TEST_F(EngineTest, ProgressBarShowsTheFilledPartFromItsMidpoint) {
    auto* texture = Texture2D::createWithPixels(200, 20, std::vector<uint8_t>(200 * 20 * 4, 255));
    auto* bar = ProgressTimer::create(Sprite::createWithTexture(texture));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    // The bar grows along x only. 25% of 200 is 50 wide, and a midpoint of 0 keeps its left edge
    // at 0.
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    Rect shown = bar->shownRect();
    EXPECT_FLOAT_EQ(shown.origin.x, 0);
    EXPECT_FLOAT_EQ(shown.size.width, 50);
    EXPECT_FLOAT_EQ(shown.size.height, 20) << "the unchanging axis shows fully";
    // A centred midpoint splits the hidden 150 evenly, so the same 50 starts at 75.
    bar->setMidpoint({0.5f, 0.5f});
    shown = bar->shownRect();
    EXPECT_FLOAT_EQ(shown.origin.x, 75);
    EXPECT_FLOAT_EQ(shown.size.width, 50);
    // Values above 100 are clamped when set, not refused.
    bar->setPercentage(140);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}
