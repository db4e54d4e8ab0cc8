// The activities as every way into them opens them: hair spa, hair style and make-up enter
// under the ad-loading overlay, with the interstitial asked for once when it goes; dress-up
// without either.
#include "GameTest.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/ActivityScene.h"

using namespace salon_test;

namespace {
class ActivityOverlayTest : public GameTest {};
}  // namespace

TEST_F(ActivityOverlayTest, TheFirstThreeActivitiesShowTheOverlayAndAskForTheInterstitialOnce) {
    const struct {
        Activity activity;
        Girl girl;
        bool overlay;
    } cases[] = {
        {Activity::HairSpa, Girl::One, true},  {Activity::HairStyle, Girl::One, true},
        {Activity::MakeUp, Girl::Two, true},   {Activity::DressUp, Girl::One, false},
        {Activity::DressUp, Girl::Two, false},
    };
    for (const auto& c : cases) {
        const std::string name = activityClassName(c.activity, c.girl);
        sent.clear();
        runScene(createActivityScene(c.activity, c.girl));
        auto* scene = sceneLayer<ActivityScene>();
        ASSERT_NE(scene, nullptr) << name;
        EXPECT_EQ(scene->values().interstitial, c.overlay) << name;
        EXPECT_EQ(scene->isOverlayShowing(), c.overlay) << name;
        EXPECT_EQ(settings::get(settings::touchState), !c.overlay) << name;

        wait(loadAd::kOverlaySeconds - 0.1);
        EXPECT_EQ(countSent("loadAdMobInterstitial"), 0u) << name;
        wait(0.2);
        EXPECT_FALSE(scene->isOverlayShowing()) << name;
        EXPECT_TRUE(settings::get(settings::touchState)) << name;
        EXPECT_EQ(countSent("loadAdMobInterstitial"), c.overlay ? 1u : 0u) << name;
        wait(5);
        EXPECT_EQ(countSent("loadAdMobInterstitial"), c.overlay ? 1u : 0u) << name;
    }
}
