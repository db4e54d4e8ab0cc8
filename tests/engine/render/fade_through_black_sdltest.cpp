// A fade between two scenes, as drawn: the outgoing scene darkens to black over the first
// half, black at the middle, and the incoming scene comes up from black over the second.
#include "RenderTest.h"
#include "engine/scene/Transition.h"

using namespace eng;
using salon_test::near;
using salon_test::str;

namespace {

class FadeDrawTest : public salon_test::RenderTest {};

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

Color4B dimmed(Color4B c, double by) {
    const auto f = [by](uint8_t v) { return static_cast<uint8_t>(std::lround(v * (1 - by))); };
    return {f(c.r), f(c.g), f(c.b), 255};
}

}  // namespace

TEST_F(FadeDrawTest, TheOutgoingSceneDarkensToBlackAndTheIncomingOneComesUpFromIt) {
    scene->addChild(LayerColor::create(kRed));
    Scene* incoming = Scene::create();
    incoming->addChild(LayerColor::create(kBlue));
    Director::getInstance()->replaceScene(TransitionFade::create(0.5, incoming, Color3B::BLACK));
    frames(1);  // the fade starts at the end of this frame; its clock runs from the next

    // Frame n of the fade has run n/60 s; the black cover's opacity rises to full at 0.25 s.
    const struct {
        int frame;
        Color4B centre;
    } expected[] = {
        {1, dimmed(kRed, 1 / 15.0)},  {7, dimmed(kRed, 7 / 15.0)},   {14, dimmed(kRed, 14 / 15.0)},
        {15, kBlack},                 {16, dimmed(kBlue, 14 / 15.0)}, {23, dimmed(kBlue, 7 / 15.0)},
        {29, dimmed(kBlue, 1 / 15.0)}, {31, kBlue},
    };
    int at = 0;
    for (const auto& e : expected) {
        salon_test::Image img;
        while (at < e.frame) {
            img = draw();
            ++at;
        }
        const Color4B got = pixel(img, 320, 480);
        EXPECT_TRUE(near(got, e.centre, 3)) << "frame " << e.frame << ": " << str(got) << ", expected " << str(e.centre);
    }
}
