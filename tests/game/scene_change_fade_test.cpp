// Every scene change of the game is the same fade: half a second, through black.
#include "GameTest.h"
#include "ProbeLayer.h"

using namespace salon_test;

TEST_F(GameTest, EverySceneChangeFadesThroughBlackForHalfASecond) {
    runScene(ProbeLayer::createScene());
    sceneLayer<ProbeLayer>()->runScene(ProbeLayer::createScene());
    frames(1);
    auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.5);
    const eng::Color3B colour = fade->overlayColor();
    EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b}), (std::vector<int>{0, 0, 0})) << "through black";
}
