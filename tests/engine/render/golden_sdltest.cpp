// A small scene drawn headless and compared with its committed picture.
//
// When a change to drawing is intended, rewrite the picture and look at it before committing:
//   SALON_UPDATE_GOLDEN=1 build/dev/tests/engine/render/render_sdltests --gtest_filter='Golden*'
#include <cstdlib>

#include "RenderTest.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// A pixel differs when a channel is further off than this; the software renderer rounds the
// same way on every machine, but fonts and SDL versions may move a few edge pixels.
constexpr int kChannelTolerance = 24;
// The golden is 320 x 480, or 153600 pixels, so 768 differing pixels still pass and 769 fail.
constexpr double kMaxDifferingShare = 0.005;

class GoldenTest : public salon_test::RenderTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the smaller output size is
    // already in place when set-up runs.
    GoldenTest() {
        // Half the design size: the golden stays small and the mapping is exercised too.
        outputWidth = 320;
        outputHeight = 480;
    }

    // Positions are in the 640 x 960 design space with y growing upwards, so each lands at half
    // its value in the picture. Children are added back to front. Changing a value, the order or
    // an image used here changes the picture, and the golden has to be rewritten with it.
    void buildScene(const std::string& font) {
        scene->addChild(LayerColor::create({46, 34, 64, 255}));
        LayerColor* panel = LayerColor::create({236, 210, 220, 255}, 560, 260);
        panel->setPosition({40, 620});
        scene->addChild(panel);
        // Alpha 150 lets the backdrop show through, so this checks blending as well as the slanted
        // edges.
        LayerColor* ribbon = LayerColor::create({255, 140, 60, 150}, 520, 60);
        ribbon->setPosition({60, 520});
        ribbon->setRotation(-8);
        scene->addChild(ribbon);

        // One row per copy of the same image. The rows differ from the plain copy in only a few
        // fields, so a wrong pixel points to the setter behind it.
        struct Placed {
            Vec2 at;
            float scale, rotation;
            int opacity;
            Color3B tint;
            bool flipX;
        };
        const Placed quads[] = {
            {{120, 420}, 3, 0, 255, Color3B::WHITE, false},    // a plain copy
            {{260, 420}, 3, 0, 255, Color3B::WHITE, true},     // a mirrored copy
            {{400, 420}, 3, 30, 255, Color3B::WHITE, false},   // turned
            {{530, 420}, 3, -20, 140, Color3B::WHITE, false},  // turned and faded
            {{190, 300}, 2, 0, 255, {120, 200, 255}, false},   // tinted
        };
        for (const Placed& p : quads) {
            Sprite* s = Sprite::create("quadrants.png");
            s->setPosition(p.at);
            s->setScale(p.scale);
            s->setRotation(p.rotation);
            s->setOpacity(p.opacity);
            s->setColor(p.tint);
            s->setFlippedX(p.flipX);
            scene->addChild(s);
        }
        // The three glows step right and from orange towards blue: x 380, 420, 460 with red 255,
        // 175, 95 and blue 0, 80, 160. Additive blending sums them where they overlap instead of
        // letting the last one win.
        for (int i = 0; i < 3; ++i) {
            Sprite* glow = Sprite::create("soft.png");
            glow->setPosition({380.0f + 40 * i, 300});
            glow->setScale(3);
            glow->setColor({static_cast<uint8_t>(255 - 80 * i), 120, static_cast<uint8_t>(80 * i)});
            glow->setBlendMode(BlendMode::Additive);
            scene->addChild(glow);
        }
        ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(60);
        bar->setScale(7);
        bar->setPosition({320, 160});
        scene->addChild(bar);

        // The points of the title (320, 800) and the note (320, 690) lie on the panel, which spans
        // x 40 to 600 and y 620 to 880, so their text blends with the panel's colour.
        Label* title = Label::createWithTTF("Salon", font, 72, {520, 100});
        title->setPosition({320, 800});
        title->setTextColor({90, 40, 110, 255});
        scene->addChild(title);
        Label* note = Label::createWithTTF("Left aligned, wrapped in its box when it runs long", font, 28,
                                           {480, 90}, TextAlign::Left);
        note->setPosition({320, 690});
        note->setTextColor({60, 60, 60, 255});
        scene->addChild(note);
        // This label is faded through the node's opacity and not through the alpha of a text
        // colour, which the other two labels set to 255.
        Label* faded = Label::createWithTTF("60 %", font, 32, {200, 40}, TextAlign::Right);
        faded->setPosition({500, 220});
        faded->setOpacity(180);
        scene->addChild(faded);
    }
};

TEST_F(GoldenTest, TheSceneLooksAsCommitted) {
    const std::string font = salon_test::testFont();
    // The skip comes before the update branch, so a machine without the font can neither fail the
    // comparison nor overwrite the golden with a picture lacking its text.
    if (font.empty()) GTEST_SKIP() << "no DejaVuSans.ttf: run scripts/install-deps";
    buildScene(font);
    const salon_test::Image img = draw();
    const std::string golden = salon_test::renderData("golden_scene.png");

    // getenv gives null when the variable is unset, so that is tested before the string is built.
    // Only the exact value "1" rewrites; the run then returns without comparing anything.
    const char* update = std::getenv("SALON_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(writePng(golden, img.width, img.height, img.rgba));
        std::printf("rewrote %s: look at it before committing\n", golden.c_str());
        return;
    }

    salon_test::Image want;
    ASSERT_TRUE(decodePng(golden, want.width, want.height, want.rgba)) << "no golden; run with SALON_UPDATE_GOLDEN=1";
    // The loop below reads both pictures at the same coordinates, so the sizes must agree before
    // it starts.
    ASSERT_EQ(want.width, img.width);
    ASSERT_EQ(want.height, img.height);
    size_t differing = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (!salon_test::near(img.at(x, y), want.at(x, y), kChannelTolerance)) ++differing;
    const double share = static_cast<double>(differing) / (static_cast<double>(img.width) * img.height);
    if (share > kMaxDifferingShare) {
        // The picture just drawn goes to the build directory under another name, leaving the
        // committed golden as it was for a side-by-side look.
        const std::string actual = std::string(SALON_BINARY_DIR) + "/golden_scene.actual.png";
        writePng(actual, img.width, img.height, img.rgba);
        ADD_FAILURE() << differing << " pixels differ from " << golden << " (" << share * 100
                      << " %); this run drew " << actual;
    }
}

}  // namespace
