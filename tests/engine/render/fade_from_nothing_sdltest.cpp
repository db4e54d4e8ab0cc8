// A fade out of a scene that draws nothing (a black screen) to black is black all through its
// first half: it draws no cover and takes no picture, whatever the incoming scene loads.
#include "RenderTest.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

using namespace eng;
using salon_test::near;
using salon_test::str;

namespace {

class FadeFromNothingTest : public salon_test::RenderTest {};

TEST_F(FadeFromNothingTest, AFadeFromABlackScreenDrawsNoCoverAndTakesNoPicture) {
    constexpr Color4B kBlack{0, 0, 0, 255}, kGrey{40, 40, 40, 255};
    const struct {
        const char* name;
        Color4B clear;
        bool outgoingDraws;  // a layer in the scene going out
        bool bare;           // neither cover nor picture
    } cases[] = {{"nothing drawn on black", kBlack, false, true},
                 {"nothing drawn on grey", kGrey, false, false},
                 {"a layer drawn on black", kBlack, true, false}};
    // More to load than the picture would hold, so a fade out of anything else takes one.
    const std::string large =
        salon_test::imageLargerThanTheScreen(std::string(SALON_BINARY_DIR) + "/larger-than-the-screen-too.png");
    ASSERT_FALSE(large.empty());
    Director* d = Director::getInstance();
    d->setDrawEveryFrame(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d->setClearColor(c.clear);
        Scene* outgoing = Scene::create();
        if (c.outgoingDraws) outgoing->addChild(LayerColor::create({200, 0, 0, 255}, 100, 100));
        d->replaceScene(outgoing);
        draw();
        // An image to load, as the splash after the policy screen has.
        d->getTextureCache()->removeAllTextures();
        d->getTextureCache()->purgeRetired();
        Scene* incoming = Scene::create();
        incoming->addChild(Sprite::create(large));
        d->replaceScene(TransitionFade::create(0.5, incoming, Color3B::BLACK));
        draw();  // the tap's frame
        bool pictureTaken = false;
        int framesWithRects = 0;  // the cover is the only rectangle drawn once the picture is taken
        for (int n = 1; n < 14; ++n) {
            const salon_test::Image img = draw();
            pictureTaken |= renderer->hasSnapshot();
            framesWithRects += renderer->getLastFrameStats().rects > 0;
            if (c.bare) {
                EXPECT_EQ(str(img.at(320, 480)), str(kBlack)) << "frame " << n;
            }
        }
        EXPECT_EQ(pictureTaken, !c.bare);
        EXPECT_EQ(framesWithRects, c.bare ? 0 : 13);
        frames(30);  // to the end of the fade
    }
}

}  // namespace
