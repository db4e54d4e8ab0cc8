// What a launch sets up before anything is drawn: a screen of another shape still shows the
// whole design space, stretched; and the launch defaults are written before the banner is
// asked for, so a host that answers at once keeps its answer.
#include "GameTest.h"

using namespace salon_test;

TEST_F(GameTest, AScreenOfAnotherShapeShowsTheWholeDesignStretched) {
    ASSERT_TRUE(launch({900, 960}));
    const eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(eng::Director::getInstance()->getVisibleSize(), (eng::Size{640, 960}));
    EXPECT_EQ(eng::Director::getInstance()->getVisibleOrigin(), (eng::Vec2{0, 0}));
    // Design corners land on the screen's corners (view pixels, origin top-left): no border,
    // nothing cropped, the width stretched by 900/640 and the height by 1.
    const struct {
        eng::Vec2 design, view;
    } points[] = {
        {{0, 0}, {0, 960}}, {{640, 960}, {900, 0}}, {{320, 480}, {450, 480}}, {{640, 0}, {900, 960}}};
    for (const auto& p : points) {
        const eng::Vec2 v = view->designToView(p.design);
        EXPECT_NEAR(v.x, p.view.x, 1e-3) << p.design.x << "," << p.design.y;
        EXPECT_NEAR(v.y, p.view.y, 1e-3) << p.design.x << "," << p.design.y;
        const eng::Vec2 back = view->viewToDesign(p.view);
        EXPECT_NEAR(back.x, p.design.x, 1e-3);
        EXPECT_NEAR(back.y, p.design.y, 1e-3);
    }
}

TEST_F(GameTest, AHostThatAnswersTheBannerRequestAtOnceKeepsItsAnswer) {
    settings::set(settings::scaleY, false);
    HostChannel::install(std::make_shared<InProcessHostChannel>([this](const std::string& json) {
        sent.push_back({"", "", json});
        if (json.find("\"loadAdMobBanner\"") != std::string::npos)
            hostSends(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"150"}})");
    }));
    ASSERT_TRUE(launch());
    EXPECT_TRUE(settings::get(settings::scaleY)) << "the policy defaults did not overwrite the answer";
    EXPECT_EQ(settings::get(settings::adData), 150);

    // So the splash is fitted under the banner and shows it.
    sent.clear();
    wait(0.5);
    ASSERT_EQ(sceneName(), "Splash");
    bool showAd = false;
    for (const SentMessage& m : sent) showAd |= m.json.find("\"showAd\"") != std::string::npos;
    EXPECT_TRUE(showAd);
}
