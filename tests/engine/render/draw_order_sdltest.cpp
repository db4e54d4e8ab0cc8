// What the director draws: global z, then tree order (children below zero under their
// parent), hidden subtrees skipped, opacity cascading only where a node asks for it.
#include "RenderTest.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using salon_test::near;
using salon_test::str;

namespace {

// Checks draw order by building small overlapping trees in the fixture's one scene, drawing a
// single frame of each and reading the pixel at the screen's centre. The squares cover the same
// area, so that pixel's colour tells which was drawn last, or how far opacity dimmed it. A
// separate test checks that frames nobody requested leave nothing to read back.
class DrawOrderTest : public salon_test::RenderTest {};

// A 100 x 100 opaque square of one colour, centred at the middle of the screen.
LayerColor* square(Color4B c) {
    LayerColor* l = LayerColor::create(c, 100, 100);
    // The position is the lower left corner: 270 + 50 = 320 and 430 + 50 = 480, the middle of the
    // 640 x 960 design space.
    l->setPosition({270, 430});
    return l;
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

struct OrderCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the scene
    // as their argument.
    void (*build)(Scene*);
    Color4B middle;
};

const OrderCase kCases[] = {
    {"later sibling on top",
     [](Scene* s) {
         s->addChild(square(kRed));
         s->addChild(square(kGreen));
     },
     kGreen},
    {"higher local z on top",
     [](Scene* s) {
         // Red goes in first, so by insertion order alone green would cover it; only the local z
         // of 1 brings it out on top.
         s->addChild(square(kRed), 1);
         s->addChild(square(kGreen));
     },
     kRed},
    {"global z beats tree order",
     [](Scene* s) {
         LayerColor* red = square(kRed);
         red->setGlobalZOrder(1);
         s->addChild(red);
         s->addChild(square(kGreen));
     },
     kRed},
    {"global z reaches into another branch",
     [](Scene* s) {
         Node* low = Node::create();
         Node* high = Node::create();
         s->addChild(low);
         s->addChild(high);
         // Red sits in the earlier branch, so tree order would draw it before green; its global z
         // has to lift it past a node that isn't its sibling.
         LayerColor* red = square(kRed);
         red->setGlobalZOrder(5);
         low->addChild(red);
         high->addChild(square(kGreen));
     },
     kRed},
    {"a child below zero draws under its parent",
     [](Scene* s) {
         LayerColor* parent = square(kGreen);
         // Made without square(), since a child's position is relative to its parent: left at the
         // origin it covers the parent exactly, while another 270, 430 would move it off the
         // sampled pixel.
         LayerColor* child = LayerColor::create(kRed, 100, 100);
         parent->addChild(child, -1);
         s->addChild(parent);
     },
     kGreen},
    {"a child at zero draws over its parent",
     [](Scene* s) {
         LayerColor* parent = square(kGreen);
         parent->addChild(LayerColor::create(kRed, 100, 100));
         s->addChild(parent);
     },
     kRed},
    {"a hidden parent hides its children",
     [](Scene* s) {
         LayerColor* parent = square(kGreen);
         parent->addChild(LayerColor::create(kRed, 100, 100));
         // With parent and child both skipped, only the black clear colour is left at the centre.
         parent->setVisible(false);
         s->addChild(parent);
     },
     kBlack},
    {"a hidden child leaves its parent",
     [](Scene* s) {
         LayerColor* parent = square(kGreen);
         LayerColor* child = LayerColor::create(kRed, 100, 100);
         child->setVisible(false);
         parent->addChild(child);
         s->addChild(parent);
     },
     kGreen},
    {"opacity does not cascade by default",
     [](Scene* s) {
         Node* parent = Node::create();
         parent->setOpacity(0);
         parent->addChild(square(kRed));
         s->addChild(parent);
     },
     kRed},
    {"cascading opacity multiplies down the tree",
     [](Scene* s) {
         Node* grand = Node::create();
         grand->setCascadeOpacityEnabled(true);
         grand->setOpacity(128);
         Node* parent = Node::create();
         // Both levels must cascade for 128 to reach the square: 255 * 128 / 255 = 128 of red over
         // black.
         parent->setCascadeOpacityEnabled(true);
         grand->addChild(parent);
         parent->addChild(square(kRed));
         s->addChild(grand);
     },
     {128, 0, 0, 255}},
    {"a cascade stops at a node that does not cascade",
     [](Scene* s) {
         Node* grand = Node::create();
         grand->setCascadeOpacityEnabled(true);
         grand->setOpacity(128);
         Node* parent = Node::create();  // its own opacity 255 reaches the child, not grand's
         grand->addChild(parent);
         parent->addChild(square(kRed));
         s->addChild(grand);
     },
     kRed},
};

TEST_F(DrawOrderTest, TheTreeDrawsInGlobalZThenTreeOrder) {
    for (const OrderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so the previous case's nodes must go before the next tree is
        // built.
        scene->removeAllChildren();
        c.build(scene);
        const Color4B got = pixel(draw(), 320, 480);
        // The tolerance of 2 leaves room for rounding in the blended case.
        EXPECT_TRUE(near(got, c.middle, 2)) << str(got);
    }
}

TEST_F(DrawOrderTest, HeadlessDrawsOnlyTheFramesAskedFor) {
    scene->addChild(square(kRed));
    // SetUp turned off drawing every frame, so these frames run without drawing.
    frames(3);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(renderer->readPixels(rgba, w, h)) << "no frame was asked for, so none was drawn";
    Director::getInstance()->requestDraw();
    frames(1);
    EXPECT_TRUE(renderer->readPixels(rgba, w, h));
}

}  // namespace
