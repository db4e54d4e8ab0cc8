// Buttons: press, release inside or outside, disabled, and swallowing.
#include "EngineTest.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

// Each test gets a fresh scene with the button in front of a counting listener, so `clicks` tells
// what the button took and `reachedBehind` what it let through.
class ButtonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance()->setResourceRoot(SALON_SOURCE_DIR "/tests/data");
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A listener behind the button (on the scene) counts the touches that reach it.
        auto* behind = EventListenerTouchOneByOne::create();
        // Returning false declines the touch, so the count goes up once per press and is not
        // affected by moves or releases.
        behind->onTouchBegan = [this](Touch*, Event*) {
            ++reachedBehind;
            return false;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(behind, scene);
        button = Button::create("anim/img/btn.png", "anim/img/btn_down.png");  // 40 x 20
        // A fatal failure here ends the setup and skips the test body, so no test dereferences a
        // null button.
        ASSERT_TRUE(button);
        button->setPosition(100, 100);  // spans 80..120 x 90..110
        button->addClickEventListener([this](Ref* sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        });
        scene->addChild(button);
    }
    Button* button = nullptr;
    int clicks = 0;
    int reachedBehind = 0;
};

}  // namespace

TEST_F(ButtonTest, TapInsideClicksOnceAndSwallows) {
    // 10 right of the centre and 5 off it vertically, within the half extents of 20 and 10.
    touchDown({110, 105});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getShownTexture()->getPath(), FileUtils::getInstance()->fullPathForFilename("anim/img/btn_down.png"));
    // The press alone only highlights; the click comes with the release.
    EXPECT_EQ(clicks, 0);
    touchUp({110, 105});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(reachedBehind, 0);

    tap({10, 10});  // outside: the touch goes on to the listener behind
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(reachedBehind, 1);
}

TEST_F(ButtonTest, WithoutSwallowingTheTouchAlsoReachesListenersBehind) {
    button->setSwallowTouches(false);  // after the button entered
    tap({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(reachedBehind, 1);
}

TEST_F(ButtonTest, ReleaseOutsideDoesNotClick) {
    touchDown({100, 100});
    touchMove({200, 200});
    EXPECT_FALSE(button->isHighlighted());
    // Back inside 80..120 x 90..110 during the same touch, so the highlight returns.
    touchMove({101, 101});
    EXPECT_TRUE(button->isHighlighted());
    // Leaves again, so the touch ends outside although it began inside and came back once.
    touchMove({200, 200});
    touchUp({200, 200});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DisabledOrHiddenButtonIgnoresTouches) {
    button->setEnabled(false);
    tap({100, 100});
    // Enabled again so that only being hidden can stop the second tap.
    button->setEnabled(true);
    button->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(clicks, 0);
    // One from the tap while disabled and one while hidden: neither was swallowed.
    EXPECT_EQ(reachedBehind, 2);
}
