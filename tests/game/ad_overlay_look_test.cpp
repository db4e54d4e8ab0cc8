// How the ad-loading overlay looks over a scene built on the activity template: it covers the
// sound button, and its bar fills from the left end of the strip.
#include <algorithm>

#include "GameTest.h"
#include "engine/scene/Menu.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/activities/ActivityScene.h"

using namespace salon_test;

namespace {

const ActivityScene::Values kOverlayValues{"OverlayLook", "grid/GridProbe.csb", nullptr, {60, 720},
                                           /*interstitial*/ true};
class OverlayLook : public ActivityScene {
public:
    static OverlayLook* create() { return eng::createObject<OverlayLook>(); }
    static eng::Scene* createScene() { return makeSceneWithLayer<OverlayLook>("OverlayLook"); }
    OverlayLook() : ActivityScene(kOverlayValues) {}
    using loadAd::background;
    using loadAd::progressBar;
    using loadAd::strip;
    using loadAd::title;
    using Music::soundMenu;

protected:
    bool setUpScene() override {
        loadSceneFile();
        return true;
    }
    bool touchBegan(const TouchAt&) override { return false; }
};

class OverlayLookTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath(std::string(SALON_SOURCE_DIR) + "/tests/data");
        runScene(OverlayLook::createScene());
        scene = sceneLayer<OverlayLook>();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->progressBar, nullptr);
    }
    OverlayLook* scene = nullptr;
};

/// The highest global z-order in `n`'s subtree: what decides first whether any of it is drawn
/// over a node of lower global z.
float highestGlobalZ(const eng::Node* n) {
    float z = n->getGlobalZOrder();
    for (const eng::Node* c : n->getChildren()) z = std::max(z, highestGlobalZ(c));
    return z;
}

/// Whether sibling `a` (with everything in it) is drawn over sibling `b`: by global z, then
/// local z, then the later child.
bool drawnOver(const eng::Node* a, const eng::Node* b) {
    const float za = highestGlobalZ(a), zb = b->getGlobalZOrder();
    if (za != zb) return za > zb;
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() > b->getLocalZOrder();
    const auto& kids = a->getParent()->getChildren();
    return std::find(kids.begin(), kids.end(), a) > std::find(kids.begin(), kids.end(), b);
}

}  // namespace

TEST_F(OverlayLookTest, TheOverlayCoversTheSoundButton) {
    ASSERT_NE(scene->soundMenu, nullptr);
    ASSERT_EQ(scene->soundMenu->getParent(), scene->background->getParent()) << "siblings in the scene's layer";
    for (const eng::Node* part : {static_cast<const eng::Node*>(scene->background), static_cast<const eng::Node*>(scene->title),
                                  static_cast<const eng::Node*>(scene->strip), static_cast<const eng::Node*>(scene->progressBar)}) {
        EXPECT_TRUE(drawnOver(part, scene->soundMenu)) << "overlay part at z " << part->getLocalZOrder();
        EXPECT_FALSE(drawnOver(scene->soundMenu, part));
    }
}

TEST_F(OverlayLookTest, TheBarFillsFromItsLeftEnd) {
    const eng::Size full = scene->progressBar->getContentSize();
    ASSERT_GT(full.width, 0);
    // 1 s of waiting, then 3 s to fill: half full at 2.5 s after entering.
    wait(2.5);
    const eng::Rect shown = scene->progressBar->shownRect();
    EXPECT_NEAR(scene->progressBar->getPercentage(), 50, 1);
    EXPECT_NEAR(shown.origin.x, 0, 1e-3) << "starts at the left end";
    EXPECT_NEAR(shown.size.width, full.width / 2, full.width / 100);
    EXPECT_NEAR(shown.origin.y, 0, 1e-3) << "always its full height";
    EXPECT_NEAR(shown.size.height, full.height, 1e-3);
    // On screen, the filled part starts where the empty strip does.
    const float barLeft = scene->progressBar->convertToWorldSpace(shown.origin).x;
    const float stripLeft = scene->strip->convertToWorldSpace({0, 0}).x;
    EXPECT_NEAR(barLeft, stripLeft, scene->strip->getContentSize().width * 0.1f);
}
