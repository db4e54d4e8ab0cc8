// A fade out of a scene that draws nothing (the policy screen: only its clear colour) takes no
// picture of it, and its first half darkens the clear colour to the very pixels a fade out of
// a drawn scene of that colour shows.
#include <vector>

#include "RenderTest.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

using namespace eng;
using salon_test::str;

namespace {

class FadeFromNothingTest : public salon_test::RenderTest {
protected:
    struct FirstHalf {
        std::vector<salon_test::Image> frames;  // after the tap's
        bool pictureTaken = false;
        int clears = 0;  // covers done as clears of the whole frame
    };
    // The first half of a fade out of a scene cleared to `clear`, with a layer of one pixel in
    // the corner when `drawn`, into a scene with more to load than a picture would hold.
    FirstHalf fadeOut(Color4B clear, bool drawn) {
        Director* d = Director::getInstance();
        d->setDrawEveryFrame(true);
        d->setClearColor(clear);
        Scene* outgoing = Scene::create();
        if (drawn) outgoing->addChild(LayerColor::create(clear, 1, 1));
        d->replaceScene(outgoing);
        draw();
        d->getTextureCache()->removeAllTextures();
        d->getTextureCache()->purgeRetired();
        Scene* incoming = Scene::create();
        incoming->addChild(Sprite::create(large));
        d->replaceScene(TransitionFade::create(0.5, incoming, Color3B::BLACK));
        draw();  // the tap's frame
        FirstHalf half;
        for (int n = 1; n < 14; ++n) {
            half.frames.push_back(draw());
            half.pictureTaken |= renderer->hasSnapshot();
            half.clears += renderer->getLastFrameStats().clears;
        }
        frames(30);  // to the end of the fade
        return half;
    }
    void SetUp() override {
        RenderTest::SetUp();
        large = salon_test::imageLargerThanTheScreen(std::string(SALON_BINARY_DIR) + "/larger-than-the-screen-too.png");
        ASSERT_FALSE(large.empty());
    }
    std::string large;
};

TEST_F(FadeFromNothingTest, AFadeOutOfNothingButTheClearColourTakesNoPictureAndDarkensItAsAnyFade) {
    for (const Color4B clear : {Color4B{0, 0, 0, 255}, Color4B{247, 182, 194, 255}}) {
        SCOPED_TRACE(str(clear));
        const FirstHalf drawn = fadeOut(clear, true);
        const FirstHalf blank = fadeOut(clear, false);
        EXPECT_TRUE(drawn.pictureTaken);
        EXPECT_FALSE(blank.pictureTaken);
        EXPECT_EQ(drawn.clears, 0);
        EXPECT_EQ(blank.clears, 13) << "the cover over nothing is one clear a frame";
        ASSERT_EQ(drawn.frames.size(), blank.frames.size());
        for (size_t n = 0; n < blank.frames.size(); ++n) {
            const salon_test::Image& img = blank.frames[n];
            const Color4B expected = drawn.frames[n].at(320, 480);
            int off = 0;
            for (int y = 0; y < img.height; y += 8)
                for (int x = 0; x < img.width; x += 8) off += str(img.at(x, y)) != str(expected);
            EXPECT_EQ(off, 0) << "frame " << n + 1 << ": " << str(img.at(0, 0)) << " against " << str(expected);
        }
        if (clear.r > 0) {
            EXPECT_NE(str(blank.frames[6].at(320, 480)), str(blank.frames[0].at(320, 480))) << "it does darken";
        }
    }
}

TEST_F(FadeFromNothingTest, WhatIsDrawnLiveUnderTheCoverDarkensWithIt) {
    // Nothing to load, so no picture: the layer is drawn under the cover every frame.
    Director* d = Director::getInstance();
    d->setDrawEveryFrame(true);
    constexpr Color4B kPink{247, 182, 194, 255}, kGreen{0, 200, 0, 255};
    d->setClearColor(kPink);
    Scene* outgoing = Scene::create();
    LayerColor* layer = LayerColor::create(kGreen, 100, 100);
    layer->setPosition({270, 430});
    outgoing->addChild(layer);
    d->replaceScene(outgoing);
    draw();
    d->replaceScene(TransitionFade::create(0.5, Scene::create(), Color3B::BLACK));
    draw();  // the tap's frame
    for (int n = 1; n < 14; ++n) {
        const salon_test::Image img = draw();
        EXPECT_FALSE(renderer->hasSnapshot());
        EXPECT_EQ(img.at(320, 480).r, 0) << "frame " << n << ": " << str(img.at(320, 480));
        EXPECT_GT(img.at(320, 480).g, 0) << "frame " << n << ": " << str(img.at(320, 480));
    }
}

}  // namespace
