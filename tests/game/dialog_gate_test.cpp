// The touch gate under the exit dialog: timers that end while the dialog is in view (the
// ad-loading overlay's end, a flight's reopening, the dialog's own reopening after a close
// that was followed by another back) never let a tap through it; what they asked for happens
// once the dialog has gone.
#include <functional>

#include "GameTest.h"
#include "GridProbe.h"
#include "ProbeLayer.h"
#include "engine/scene/Menu.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/activities/ActivityScene.h"

using namespace salon_test;

namespace {

/// The scene the dialog is over: the test grid's item scene, with or without the overlay.
eng::Scene* probeScene(bool overlay) { return overlay ? OverlayProbe::createScene() : GridProbe::createScene(); }
bool isProbe(const std::string& scene) { return scene == "GridProbe" || scene == "OverlayProbe"; }

class DialogGateTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath(std::string(SALON_SOURCE_DIR) + "/tests/data");
        settings::set(settings::isOnMain, true);
    }
    GridProbe* enter(bool overlay) {
        runScene(probeScene(overlay));
        return sceneLayer<GridProbe>();
    }
    bool gateOpen() const { return settings::get(settings::touchState); }
    /// Tap each of the scene's controls and expect nothing to happen; false when a tap left
    /// the scene (which is then on its way out).
    bool tapEveryControlUnderTheDialog(GridProbe* scene, const char* label) {
        const bool soundBefore = settings::get(settings::soundState);
        sounds.clear();
        for (const char* name : {"home", "next", "btn0", "btn1"}) {
            tapNode(node(name));
            frames(2);
            if (!isProbe(sceneName())) {
                ADD_FAILURE() << label << ": " << name << " left the scene";
                return false;
            }
        }
        tapNode(scene->getSoundItem());
        frames(2);
        EXPECT_EQ(settings::get(settings::soundState), soundBefore)
            << label << ": the sound button";
        EXPECT_FALSE(scene->gridPanel->isVisible()) << label << ": a category opened";
        EXPECT_TRUE(effects().empty()) << label;
        EXPECT_FALSE(gateOpen()) << label;
        return true;
    }
};

struct Reproduction {
    const char* label;
    bool overlay;
    /// From entering the scene to the dialog in view, with the timer that ended under it.
    std::function<void(GridProbe*)> steps;
};

}  // namespace

TEST_F(DialogGateTest, TimersEndingUnderTheDialogLetNoTapThroughAndOpenTheGateWhenItGoes) {
    const Reproduction reproductions[] = {
        {"back during the overlay", true,
         [this](GridProbe*) {
             wait(1.0);
             pressBack();
             wait(2.5);  // the overlay ended at 3 s, under the dialog
         }},
        {"back during a flight", false,
         [this](GridProbe* scene) {
             tapNode(node("btn0"));
             tapNode(scene->thumbnail(0, 0, 0));
             pressBack();
             wait(1.5);  // landed at 0.7 s; the reopening came 0.5 s later, under the dialog
         }},
        {"back, back, back within half a second", false,
         [this](GridProbe*) {
             pressBack();
             wait(0.6);
             pressBack();
             wait(0.3);
             pressBack();
             wait(0.6);  // the first close's reopening was due 0.5 s after it
         }},
    };
    for (const Reproduction& r : reproductions) {
        GridProbe* scene = enter(r.overlay);
        ASSERT_NE(scene, nullptr);
        sent.clear();
        r.steps(scene);
        if (!tapEveryControlUnderTheDialog(scene, r.label)) continue;

        pressBack();  // the dialog goes; the gate opens 0.5 s later, not before
        wait(0.4);
        EXPECT_FALSE(gateOpen()) << r.label;
        wait(0.2);
        EXPECT_TRUE(gateOpen()) << r.label;
        EXPECT_EQ(countSent("loadAdMobInterstitial"), r.overlay ? 1u : 0u) << r.label;
        tapNode(node("btn0"));
        EXPECT_TRUE(scene->gridPanel->isVisible())
            << r.label << ": taps work once the dialog is gone";
    }
}

TEST_F(DialogGateTest, ADialogClosedDuringTheOverlayLeavesTheGateToTheOverlay) {
    GridProbe* scene = enter(true);
    ASSERT_NE(scene, nullptr);
    wait(0.5);
    pressBack();
    wait(0.6);
    pressBack();
    wait(0.7);  // the dialog's reopening is past; the overlay still shows
    ASSERT_TRUE(tapEveryControlUnderTheDialog(scene, "overlay after the dialog"));
    wait(1.3);  // 3 s since entering
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(countSent("loadAdMobInterstitial"), 1u);
    tapNode(node("home"));
    wait(0.6);
    EXPECT_EQ(sceneName(), "ProbeLayer");
}

TEST_F(DialogGateTest, AClosingAskedUnderTheDialogStaysAfterIt) {
    GridProbe* scene = enter(false);
    ASSERT_NE(scene, nullptr);
    pressBack();
    wait(0.6);
    scene->disableSceneTouch();  // a step of the scene that wants taps refused, under the dialog
    pressBack();
    wait(0.6);
    EXPECT_FALSE(gateOpen()) << "the dialog's going reopens only what was open";
    scene->enableSceneTouch();
    EXPECT_TRUE(gateOpen());
}

TEST_F(DialogGateTest, ADialogThatGoesWithItsSceneHandsTheGateToTheNextScene) {
    GridProbe* scene = enter(false);
    ASSERT_NE(scene, nullptr);
    pressBack();
    wait(0.6);
    ASSERT_FALSE(gateOpen());
    scene->runScene(ProbeLayer::createScene());  // as a timer of the scene would, under the dialog
    wait(1.0);
    EXPECT_EQ(sceneName(), "ProbeLayer");
    EXPECT_TRUE(gateOpen())
        << "the new scene's construction asked for it; the old dialog's end gave it";
}
