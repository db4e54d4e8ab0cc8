// A frame leaves out what an opaque picture laid over the scene hides (an activity's loading
// picture over the scene as it starts), and draws the same pixels as if it had drawn it all.
#include <vector>

#include "RenderTest.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using salon_test::str;

namespace {

class HiddenDrawsTest : public salon_test::RenderTest {};

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// A sprite of a w x h image of one colour (alpha `a` in its top-left pixel, 255 elsewhere),
// placed by its lower-left corner.
Sprite* plain(Color4B c, int w, int h, Vec2 at, uint8_t a = 255) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = i == 0 ? a : 255;
    }
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithPixels(w, h, std::move(rgba)));
    s->setAnchorPoint({0, 0});
    s->setPosition(at);
    return s;
}

struct CoverCase {
    const char* name;
    bool landscape;  // 960 x 640 art turned a quarter covers the screen, as the loading picture does
    void (*change)(Sprite* cover);
    int copies;  // drawn: of the two images under it and the cover
};

void turnAboutTheMiddle(Sprite* s, float degrees) {
    s->setAnchorPoint({0.5f, 0.5f});
    s->setPosition({320, 480});
    s->setRotation(degrees);
}

TEST_F(HiddenDrawsTest, WhatAnOpaqueCoverHidesIsNotDrawn) {
    const CoverCase cases[] = {
        {"opaque, upright", false, [](Sprite*) {}, 1},
        {"opaque, turned a quarter", true, [](Sprite* s) { turnAboutTheMiddle(s, 90); }, 1},
        {"not quite opaque", false, [](Sprite* s) { s->setOpacity(254); }, 3},
        {"added to what is under it", false, [](Sprite* s) { s->setBlendMode(BlendMode::Additive); }, 3},
        {"turned part of a quarter, over all of the screen", false,
         [](Sprite* s) {
             turnAboutTheMiddle(s, 30);
             s->setScale(3);
         },
         3},
        {"not shown", false, [](Sprite* s) { s->setVisible(false); }, 2},
    };
    for (const CoverCase& c : cases) {
        scene->removeAllChildren();
        scene->addChild(plain(kRed, 600, 900, {20, 30}));
        scene->addChild(plain(kGreen, 100, 100, {200, 300}));
        Sprite* cover = c.landscape ? plain(kBlue, 960, 640, {0, 0}) : plain(kBlue, 640, 960, {0, 0});
        c.change(cover);
        scene->addChild(cover);
        draw();
        EXPECT_EQ(renderer->getLastFrameStats().copies, c.copies) << c.name;
    }
}

TEST_F(HiddenDrawsTest, AnImageWithOneSeeThroughPixelHidesNothing) {
    scene->addChild(plain(kGreen, 100, 100, {200, 300}));
    scene->addChild(plain(kBlue, 640, 960, {0, 0}, 254));
    draw();
    EXPECT_EQ(renderer->getLastFrameStats().copies, 2);
}

TEST_F(HiddenDrawsTest, AnImageThatLandsAPixelPastTheCoversEdgeStillShowsThere) {
    // The cover spans 10.9..111.0 and the image 11.0..111.0: inside it, but the renderer
    // rounds the cover's left edge and width down (pixels 10..109) and the image's to 11..110.
    Sprite* image = plain(kGreen, 100, 100, {11.0f, 300});
    Sprite* cover = plain(kBlue, 100, 200, {10.9f, 250});
    cover->setScaleX(1.001f);
    scene->addChild(image);
    scene->addChild(cover);
    const salon_test::Image img = draw();
    EXPECT_EQ(str(img.at(110, 960 - 350)), str(kGreen));
    EXPECT_EQ(str(img.at(109, 960 - 350)), str(kBlue));
}

TEST_F(HiddenDrawsTest, WhatSpansTheSeamOfTwoCoversIsDrawn) {
    // The renderer may leave a column of pixels between two covers that meet: it goes to what
    // is under them.
    scene->addChild(plain(kRed, 600, 900, {20, 30}));
    scene->addChild(plain(kGreen, 640, 500, {0, 0}));
    scene->addChild(plain(kBlue, 640, 460, {0, 500}));
    draw();
    EXPECT_EQ(renderer->getLastFrameStats().copies, 3);
}

}  // namespace
