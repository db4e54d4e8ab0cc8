// The same frames and touches give the same node state, run after run.
#include <cstring>

#include "EngineTest.h"
#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

using namespace eng;

namespace {

/// FNV-1a over the drawable state of every node in the tree.
uint64_t hashTree(const Node* n, uint64_t h = 1469598103934665603ull) {
    // Captures the hash by reference, so each call carries on from the bytes mixed before it.
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    // A float array has no padding, so only the values themselves are hashed, and bit by bit:
    // there is no tolerance for rounding.
    const float values[] = {n->getPositionX(), n->getPositionY(), n->getScaleX(), n->getScaleY(),
                            n->getRotation()};
    mix(values, sizeof values);
    const uint8_t opacity = n->getOpacity();
    const bool visible = n->isVisible();
    mix(&opacity, 1);
    mix(&visible, 1);
    // The running hash goes into each child and comes back out, so sibling order counts as well as
    // sibling state.
    for (const Node* c : n->getChildren()) h = hashTree(c, h);
    return h;
}

Scene* buildBusyScene() {
    Scene* scene = Scene::create();
    for (int i = 0; i < 50; ++i) {
        Node* n = Node::create();
        n->setContentSize({20, 20});
        n->setPosition(static_cast<float>(Platform::get().randomInt() % 640),
                       static_cast<float>(Platform::get().randomInt() % 960));
        // Between 0.1 and 1.09 s; a draw of 37 gives 0.47.
        const double t = 0.1 + (Platform::get().randomInt() % 100) / 100.0;
        n->runAction(RepeatForever::create(Sequence::create(
            {EaseCubicInOut::create(MoveBy::create(t, {Platform::get().randomFloat(-50, 50), 10})),
             Spawn::create({FadeTo::create(t / 2, Platform::get().randomInt() % 256), RotateBy::create(t, 45)}),
             DelayTime::create(t / 3), MoveBy::create(t, {0, -10})})));
        // Fifty nodes share seven z values, so the order among equals is part of what gets hashed.
        scene->addChild(n, i % 7);
    }
    // Dragging moves the scene's first child with the finger.
    auto* drag = EventListenerTouchOneByOne::create();
    drag->onTouchBegan = [](Touch*, Event*) { return true; };
    // The first child is looked up on every move, and it is running its own MoveBy actions while
    // the drag sets its position.
    drag->onTouchMoved = [scene](Touch* t, Event*) {
        Node* first = scene->getChildren().front();
        first->setPosition(first->getPosition() + t->getDelta());
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, scene);
    return scene;
}

class DeterminismTest : public salon_test::EngineTest {
protected:
    uint64_t runScript() {
        // Seeding must come before buildBusyScene, which draws positions, durations and actions
        // from this generator.
        Platform::get().seedRandom(42);
        Director::getInstance()->runWithScene(buildBusyScene());
        uint64_t h = 0;
        for (int round = 0; round < 20; ++round) {
            frames(7);
            touchDown({100.0f + round, 100});
            for (int m = 0; m < 5; ++m) {
                touchMove({110.0f + round * 3 + m, 120.0f + m});
                frames(1);
            }
            touchUp({130, 130});
            if (round == 10) Director::getInstance()->replaceScene(TransitionFade::create(0.5, buildBusyScene()));
            // Adding the round keeps equal trees from cancelling under XOR: a hash of 8 in rounds
            // 0 and 1 gives 8 ^ 9 = 1, not 0.
            h ^= hashTree(Director::getInstance()->getRunningScene()) + round;
        }
        frames(60);
        return h ^ hashTree(Director::getInstance()->getRunningScene());
    }
};

}  // namespace

TEST_F(DeterminismTest, SameScriptSameHash) {
    const uint64_t first = runScript();
    // Run by hand between the scripts so the second gets a newly set up fixture; gtest's own SetUp
    // and TearDown still pair up around the two calls.
    TearDown();
    SetUp();
    const uint64_t second = runScript();
    EXPECT_EQ(first, second);
}
