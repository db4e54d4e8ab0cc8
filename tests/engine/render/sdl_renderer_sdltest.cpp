// SdlRenderer on the software renderer: every drawing path puts the image the right way up,
// blends as asked, batches what it can, and keeps textures and text sane over their lifetimes.
#include <dlfcn.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "RenderTest.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

using namespace eng;
using salon_test::Image;
using salon_test::near;
using salon_test::str;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

class SdlRendererTest : public salon_test::RenderTest {};

// `c` under a black cover of `alpha`.
Color4B dimmedBy(Color4B c, uint8_t alpha) {
    const auto f = [alpha](uint8_t v) { return static_cast<uint8_t>(std::lround(v * (255 - alpha) / 255.0)); };
    return {f(c.r), f(c.g), f(c.b), 255};
}

// The quadrants image (red, green / blue, yellow) drawn 128 px wide in the middle of the
// screen, then probed in the middle of each quarter of its box.
struct OrientationCase {
    const char* name;
    void (*setUp)(Sprite*);
    float probeOffset;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
    bool copiesWhenWhite;  // the unmodulated quad is axis-aligned, so it must not go through triangles
};

const OrientationCase kOrientations[] = {
    {"plain", [](Sprite*) {}, 32, kRed, kGreen, kBlue, kYellow, true},
    {"flipped x", [](Sprite* s) { s->setFlippedX(true); }, 32, kGreen, kRed, kYellow, kBlue, true},
    {"flipped y", [](Sprite* s) { s->setFlippedY(true); }, 32, kBlue, kYellow, kRed, kGreen, true},
    {"negative scale x", [](Sprite* s) { s->setScaleX(-4); }, 32, kGreen, kRed, kYellow, kBlue, true},
    {"flipped x, negative scale x", [](Sprite* s) { s->setFlippedX(true); s->setScaleX(-4); }, 32, kRed, kGreen, kBlue,
     kYellow, true},
    {"rotated 89.9", [](Sprite* s) { s->setRotation(89.9f); }, 32, kBlue, kRed, kYellow, kGreen, false},
    {"rotated 90", [](Sprite* s) { s->setRotation(90); }, 32, kBlue, kRed, kYellow, kGreen, false},
    {"rotated 270", [](Sprite* s) { s->setRotation(270); }, 32, kGreen, kYellow, kRed, kBlue, false},
    {"rotated 90, flipped x", [](Sprite* s) { s->setRotation(90); s->setFlippedX(true); }, 32, kYellow, kGreen, kBlue, kRed, false},
    {"rotated 180", [](Sprite* s) { s->setRotation(180); }, 32, kYellow, kBlue, kGreen, kRed, true},
    {"rotated 60", [](Sprite* s) { s->setRotation(60); }, 32, kBlue, kRed, kYellow, kGreen, false},
    {"texture rect", [](Sprite* s) { s->setTextureRect({16, 0, 16, 16}); }, 16, kGreen, kGreen, kGreen, kGreen, true},
    {"texture rect flipped y", [](Sprite* s) { s->setTextureRect({0, 0, 32, 16}); s->setFlippedY(true); }, 16, kRed,
     kGreen, kRed, kGreen, true},
};

// The three ways a quad is drawn: an unmodulated copy, a modulated copy, batched triangles.
struct Path {
    const char* name;
    bool tinted;
    SdlRenderer::QuadPath quads;
};
const Path kPaths[] = {
    {"white copy", false, SdlRenderer::QuadPath::Copies},
    {"tinted copy", true, SdlRenderer::QuadPath::Copies},
    {"triangles", true, SdlRenderer::QuadPath::Batches},
};

TEST_F(SdlRendererTest, EveryPathDrawsTheImageTheRightWayRound) {
    for (const OrientationCase& c : kOrientations) {
        for (const Path& path : kPaths) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            renderer->setQuadPath(path.quads);
            scene->removeAllChildren();
            Sprite* s = Sprite::create("quadrants.png");
            ASSERT_TRUE(s);
            s->setPosition({320, 480});
            s->setScale(4);
            c.setUp(s);
            // A tint just off white modulates without changing the colours to look for.
            if (path.tinted) s->setColor({254, 254, 254});
            scene->addChild(s);
            const Image img = draw();
            const float o = c.probeOffset;
            EXPECT_TRUE(near(pixel(img, 320 - o, 480 + o), c.topLeft)) << str(pixel(img, 320 - o, 480 + o));
            EXPECT_TRUE(near(pixel(img, 320 + o, 480 + o), c.topRight)) << str(pixel(img, 320 + o, 480 + o));
            EXPECT_TRUE(near(pixel(img, 320 - o, 480 - o), c.bottomLeft)) << str(pixel(img, 320 - o, 480 - o));
            EXPECT_TRUE(near(pixel(img, 320 + o, 480 - o), c.bottomRight)) << str(pixel(img, 320 + o, 480 - o));
            const auto& stats = renderer->getLastFrameStats();
            const bool triangles = path.quads == SdlRenderer::QuadPath::Batches && path.tinted;
            EXPECT_EQ(stats.copies, triangles ? 0 : 1);
            EXPECT_EQ(stats.geometryQuads, triangles ? 1 : 0);
        }
    }
}

TEST_F(SdlRendererTest, AShearedQuadGoesThroughTriangles) {
    // A turned child of a parent stretched along x is sheared, which no copy can draw.
    Node* stretched = Node::create();
    stretched->setScaleX(2);
    stretched->setPosition({320, 480});
    Sprite* s = Sprite::create("quadrants.png");
    s->setScale(2);
    s->setRotation(45);
    stretched->addChild(s);
    scene->addChild(stretched);
    const Image img = draw();
    EXPECT_EQ(renderer->getLastFrameStats().copies, 0);
    EXPECT_EQ(renderer->getLastFrameStats().geometryQuads, 1);
    // Turned clockwise by 45 degrees, the top-left quarter (red) points straight up.
    EXPECT_TRUE(near(pixel(img, 320, 480 + 30), kRed)) << str(pixel(img, 320, 480 + 30));
    EXPECT_TRUE(near(pixel(img, 320, 480 - 30), kYellow)) << str(pixel(img, 320, 480 - 30));
}

TEST_F(SdlRendererTest, ATurnedFullScreenImageDrawsThroughTriangles) {
    // SDL's software renderer crashes on textured triangles this big unless they are cut up.
    std::vector<uint8_t> orange(640 * 960 * 4);
    for (size_t i = 0; i < orange.size(); i += 4) orange[i] = 200, orange[i + 1] = 100, orange[i + 2] = 50, orange[i + 3] = 255;
    RefPtr<Texture2D> texture = Texture2D::createWithPixels(640, 960, orange);
    renderer->setQuadPath(SdlRenderer::QuadPath::Batches);
    for (float angle : {10.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(angle);
        scene->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(texture.get());
        s->setPosition({320, 480});
        s->setRotation(angle);
        s->setOpacity(200);
        scene->addChild(s);
        // The same image turned inside a stretched parent: sheared, triangles on any path.
        Node* stretched = Node::create();
        stretched->setScaleX(1.5f);
        stretched->setPosition({320, 480});
        Sprite* sheared = Sprite::createWithTexture(texture.get());
        sheared->setRotation(angle);
        sheared->setOpacity(200);
        stretched->addChild(sheared);
        scene->addChild(stretched);
        const Image img = draw();
        EXPECT_EQ(renderer->getLastFrameStats().geometryQuads, 2);
        // Two layers of 200/255 orange over black.
        EXPECT_TRUE(near(pixel(img, 320, 480), {192, 96, 48, 255}, 4)) << str(pixel(img, 320, 480));
    }
}

class HalfSizeOutputTest : public salon_test::RenderTest {
protected:
    HalfSizeOutputTest() {
        outputWidth = 320;
        outputHeight = 480;
    }
};

TEST_F(HalfSizeOutputTest, TheMappingFollowsTheOutputSize) {
    // Design (320, 480) is pixel (160, 240), and the y axis points up.
    LayerColor* lower = LayerColor::create({255, 0, 0, 255}, 640, 100);
    scene->addChild(lower);
    const Image img = draw();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 480);
    EXPECT_TRUE(near(img.at(160, 479), kRed));
    EXPECT_TRUE(near(img.at(160, 480 - 52), {0, 0, 0, 255}));
    EXPECT_TRUE(near(img.at(160, 480 - 48), kRed));
}

struct BlendCase {
    const char* name;
    BlendMode mode;
    Color4B expected;  // half-transparent red over blue
};

TEST_F(SdlRendererTest, BlendModesCombineWithTheBackground) {
    const BlendCase cases[] = {
        {"alpha", BlendMode::Alpha, {128, 0, 127, 255}},
        {"additive", BlendMode::Additive, {128, 0, 255, 255}},
        {"opaque", BlendMode::Opaque, {255, 0, 0, 255}},
    };
    std::vector<uint8_t> halfRed(8 * 8 * 4);
    for (size_t i = 0; i < halfRed.size(); i += 4) halfRed[i] = 255, halfRed[i + 3] = 128;
    RefPtr<Texture2D> texture = Texture2D::createWithPixels(8, 8, halfRed);
    for (const BlendCase& c : cases) {
        for (const Path& path : kPaths) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            renderer->setQuadPath(path.quads);
            scene->removeAllChildren();
            scene->addChild(LayerColor::create({0, 0, 255, 255}));
            Sprite* s = Sprite::createWithTexture(texture.get());
            s->setPosition({320, 480});
            s->setScale(10);
            s->setBlendMode(c.mode);
            if (path.tinted) s->setColor({255, 254, 254});
            scene->addChild(s);
            const Color4B got = pixel(draw(), 320, 480);
            EXPECT_TRUE(near(got, c.expected, 4)) << str(got);
        }
    }
}

TEST_F(SdlRendererTest, SolidRectsBlendAxisAlignedOrTurned) {
    for (float rotation : {0.0f, 30.0f}) {
        SCOPED_TRACE(rotation);
        scene->removeAllChildren();
        scene->addChild(LayerColor::create({0, 0, 255, 255}));
        LayerColor* half = LayerColor::create({255, 0, 0, 128}, 200, 200);
        half->setPosition({220, 380});
        half->setRotation(rotation);
        scene->addChild(half);
        const Image img = draw();
        EXPECT_TRUE(near(pixel(img, 320, 480), {128, 0, 127, 255}, 4)) << str(pixel(img, 320, 480));
        EXPECT_TRUE(near(pixel(img, 100, 100), kBlue));
        EXPECT_EQ(renderer->getLastFrameStats().rects, rotation == 0 ? 2 : 1);
    }
}

// A translucent black rectangle (a fade's cover, a dim) leaves 1 - alpha of what is under it,
// upright or turned, whatever path the renderer takes for it.
TEST_F(SdlRendererTest, TranslucentBlackDarkensWhatIsUnderItByItsAlpha) {
    constexpr Color4B kUnder{200, 100, 50, 255};
    for (uint8_t alpha : {1, 77, 128, 230, 254}) {
        for (float rotation : {0.0f, 30.0f}) {
            SCOPED_TRACE(std::to_string(alpha) + (rotation == 0 ? ", upright" : ", turned"));
            scene->removeAllChildren();
            scene->addChild(LayerColor::create(kUnder));
            LayerColor* cover = LayerColor::create({0, 0, 0, alpha}, 200, 200);
            cover->setPosition({220, 380});
            cover->setRotation(rotation);
            scene->addChild(cover);
            const Image img = draw();
            const auto kept = [alpha](uint8_t v) { return static_cast<uint8_t>(std::lround(v * (255.0 - alpha) / 255)); };
            const Color4B expected{kept(kUnder.r), kept(kUnder.g), kept(kUnder.b), 255};
            EXPECT_TRUE(near(pixel(img, 320, 480), expected, 1)) << str(pixel(img, 320, 480)) << ", expected " << str(expected);
            EXPECT_TRUE(near(pixel(img, 100, 100), kUnder, 0)) << "outside it";
        }
    }
}

TEST_F(SdlRendererTest, BatchesRunUntilTheTextureChanges) {
    using QP = SdlRenderer::QuadPath;
    struct Case {
        const char* name;
        QP quads;
        std::vector<int> textures;  // which of two textures each sprite shows
        std::vector<int> opacities;  // repeated over the sprites
        int copies, geometryCalls;
    };
    const Case cases[] = {
        {"white sprites: a copy each", QP::Batches, std::vector<int>(50, 0), {255}, 50, 0},
        {"faded sprites, copies: a copy each", QP::Copies, std::vector<int>(50, 0), {128}, 50, 0},
        {"faded sprites of one texture: one batch", QP::Batches, std::vector<int>(50, 0), {128}, 0, 1},
        {"white sprites join an open batch", QP::Batches, std::vector<int>(50, 0), {128, 255}, 0, 1},
        {"a white sprite first is a copy", QP::Batches, {0, 0, 0}, {255, 128}, 1, 1},
        {"alternating textures: a batch each, in order", QP::Batches, {0, 1, 0, 1}, {128}, 0, 4},
        {"runs of textures", QP::Batches, {0, 0, 0, 1, 1, 0}, {128}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->setQuadPath(c.quads);
        scene->removeAllChildren();
        for (size_t i = 0; i < c.textures.size(); ++i) {
            Sprite* s = Sprite::create(c.textures[i] ? "soft.png" : "quadrants.png");
            s->setPosition({static_cast<float>(20 + 10 * i), 400});
            s->setOpacity(c.opacities[i % c.opacities.size()]);
            scene->addChild(s);
        }
        draw();
        const auto& stats = renderer->getLastFrameStats();
        EXPECT_EQ(stats.copies, c.copies);
        EXPECT_EQ(stats.geometryCalls, c.geometryCalls);
    }
}

TEST_F(SdlRendererTest, TexturesDecodeOnFirstDrawAndUploadOnce) {
    Sprite* s = Sprite::create("quadrants.png");
    s->setPosition({320, 480});
    scene->addChild(s);
    EXPECT_FALSE(s->getTexture()->isDecoded());
    draw();
    EXPECT_TRUE(s->getTexture()->isDecoded());
    EXPECT_EQ(renderer->getLastFrameStats().uploads, 1);
    draw();
    EXPECT_EQ(renderer->getLastFrameStats().uploads, 0);
}

// A frame drawn on request decodes what it shows, all at once before drawing: a hidden
// sprite's image (a scene's many unworn items) is left alone until it is shown.
TEST_F(SdlRendererTest, AFrameOnRequestDecodesOnlyWhatItShows) {
    Sprite* shown = Sprite::create("quadrants.png");
    Sprite* hidden = Sprite::create("bar.png");
    scene->addChild(shown);
    scene->addChild(hidden);
    hidden->setVisible(false);
    Director::getInstance()->getTextureCache()->removeAllTextures();  // a later scene was built
    Director::getInstance()->getTextureCache()->purgeRetired();
    draw();
    EXPECT_NE(shown->getTexture()->getBackendHandle(), nullptr);
    EXPECT_FALSE(hidden->getTexture()->isDecoded());
    hidden->setVisible(true);
    draw();
    EXPECT_NE(hidden->getTexture()->getBackendHandle(), nullptr);
}

// Triangles as particles hand them over, (tl, tr, br) and (tl, br, bl), go to SDL as one quad
// with shared corners (its fast path): the image must come out the right way up and whole.
TEST_F(SdlRendererTest, TrianglesPairedIntoQuadsDrawTheImageTheRightWayUp) {
    Texture2D* t = Director::getInstance()->getTextureCache()->addImage("quadrants.png");
    ASSERT_NE(t, nullptr);
    const Color4B white{255, 255, 255, 255};
    const float l = 256, r = 384, b = 416, top = 544;  // 128 units across the middle
    const Vertex tl{{l, top}, {0, 0}, white}, tr{{r, top}, {1, 0}, white}, br{{r, b}, {1, 1}, white},
        bl{{l, b}, {0, 1}, white};
    const std::vector<Vertex> quad{tl, tr, br, tl, br, bl};
    renderer->beginFrame({0, 0, 0, 255});
    renderer->drawTriangles(t, quad.data(), quad.size(), BlendMode::Alpha);
    renderer->endFrame();
    Image img;
    ASSERT_TRUE(renderer->readPixels(img.rgba, img.width, img.height));
    EXPECT_TRUE(near(pixel(img, 288, 512), kRed)) << str(pixel(img, 288, 512));
    EXPECT_TRUE(near(pixel(img, 352, 512), kGreen)) << str(pixel(img, 352, 512));
    EXPECT_TRUE(near(pixel(img, 288, 448), kBlue)) << str(pixel(img, 288, 448));
    EXPECT_TRUE(near(pixel(img, 352, 448), kYellow)) << str(pixel(img, 352, 448));
}

// ---- opaque images ---------------------------------------------------------------------------
// A picture of what scenes draw: an opaque background scaled over the screen, opaque images
// upright, turned, tinted and faded over it, and an image with soft edges over those.
std::vector<uint8_t> gradient(int w, int h, uint8_t alpha) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 255);
            p[3] = alpha;
        }
    return px;
}

void buildMixedPicture(Scene* scene) {
    Texture2D* background = Texture2D::createWithPixels(320, 400, gradient(320, 400, 255));
    Sprite* bg = Sprite::createWithTexture(background);
    bg->setPosition({320, 480});
    bg->setScale(2.4f);
    scene->addChild(bg);
    struct Placed { float x, y, rotation; Color3B tint; int opacity; };
    const Placed placed[] = {{150, 700, 0, {255, 255, 255}, 255}, {450, 700, 30, {255, 255, 255}, 255},
                             {150, 300, 0, {255, 128, 64}, 255},  {450, 300, 0, {255, 255, 255}, 128},
                             {320, 480, 200, {200, 255, 255}, 200}};
    for (const Placed& p : placed) {
        Sprite* s = Sprite::create("quadrants.png");
        s->setPosition({p.x, p.y});
        s->setScale(5);
        s->setRotation(p.rotation);
        s->setColor(p.tint);
        s->setOpacity(p.opacity);
        scene->addChild(s);
    }
    Sprite* soft = Sprite::create("soft.png");
    soft->setPosition({330, 470});
    soft->setScale(6);
    scene->addChild(soft);
}

TEST_F(SdlRendererTest, OpaqueImagesAreCopiedWithoutBlendingToTheSamePixels) {
    buildMixedPicture(scene);
    renderer->setBlendOpaqueImages(true);
    const Image blended = draw();
    EXPECT_EQ(renderer->getLastFrameStats().unblendedCopies, 0);
    renderer->setBlendOpaqueImages(false);
    const Image copied = draw();
    // The background and the two upright opaque images at full opacity; never the faded or
    // soft ones, nor (in software) the turned one.
    EXPECT_EQ(renderer->getLastFrameStats().unblendedCopies, 3);
    ASSERT_EQ(blended.rgba.size(), copied.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < blended.rgba.size(); ++i) differing += blended.rgba[i] != copied.rgba[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(SdlRendererTest, AnImageIsOpaqueOnlyWhenEveryPixelIs) {
    struct Case {
        const char* name;
        std::vector<uint8_t> alphas;
        bool opaque;
    };
    const Case cases[] = {
        {"every pixel opaque", {255, 255, 255, 255}, true},
        {"one pixel transparent", {255, 255, 0, 255}, false},
        {"last pixel nearly opaque", {255, 255, 255, 254}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> px = gradient(2, 2, 255);
        for (size_t i = 0; i < c.alphas.size(); ++i) px[i * 4 + 3] = c.alphas[i];
        RefPtr<Texture2D> t(Texture2D::createWithPixels(2, 2, px));
        EXPECT_EQ(t->isOpaque(), c.opaque) << c.name;
    }
}

// ---- textures held once -------------------------------------------------------------------------
// Mesa's libraries hold blocks that only their own globals point to; SDL unloads them when
// video stops, before the leak check, which then finds those blocks unreferenced. Kept loaded
// to the end, their blocks stay reachable: a leak of ours is still reported.
void keepGraphicsDriverLoaded() {
    std::vector<std::string> libraries = {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libGL.so.1"};
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib/dri"})
        for (const char* driver : {"/swrast_dri.so", "/kms_swrast_dri.so"}) libraries.push_back(std::string(dir) + driver);
    for (const std::string& library : libraries) dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

// A renderer on a graphics driver (Mesa's, through SDL's offscreen video, no display needed);
// the test is skipped where SDL cannot make one.
class GraphicsDriverTest : public SdlRendererTest {
protected:
    void SetUp() override {
        SdlRendererTest::SetUp();
        keepGraphicsDriverLoaded();
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        window_ = video_ ? SDL_CreateWindow("gl", 0, 0, 640, 960, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL) : nullptr;
        gl = window_ ? SdlRenderer::createForWindow(window_) : nullptr;
        if (!gl || gl->getBackendName() != "opengl") GTEST_SKIP() << "no OpenGL renderer here";
        Director::getInstance()->setRenderer(gl.get());
    }
    void TearDown() override {
        Director::getInstance()->setRenderer(renderer.get());
        gl.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
        SdlRendererTest::TearDown();
    }
    /// One frame of what `draw` draws on the driver, read back.
    Image frame(const std::function<void()>& draw) {
        gl->beginFrame({0, 0, 0, 255});
        draw();
        gl->keepNextFrame();
        gl->endFrame();
        Image img;
        EXPECT_TRUE(gl->readPixels(img.rgba, img.width, img.height));
        return img;
    }
    std::unique_ptr<SdlRenderer> gl;

private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
};

// A large image goes up in bands of whole rows over several calls (a fade's frames); the
// bands put together, or a draw that finishes what is left, give the picture of one whole
// upload, colours as they were.
TEST_F(GraphicsDriverTest, AnImageUploadedInBandsDrawsAsIfUploadedWhole) {
    constexpr int kW = 320, kH = 400;
    constexpr size_t kRow = kW * 4;
    const std::string path = std::string(SALON_BINARY_DIR) + "/banded.png";
    ASSERT_TRUE(writePng(path, kW, kH, gradient(kW, kH, 255)));
    const auto drawnBy = [&](SdlRenderer& r, Texture2D* t) {
        r.beginFrame({0, 0, 0, 255});
        r.drawTexture(t, {0, 0, 1, 1}, {kW, kH}, AffineTransform::translation(160, 280), {255, 255, 255, 255},
                      BlendMode::Alpha);
        r.keepNextFrame();
        r.endFrame();
        Image img;
        EXPECT_TRUE(r.readPixels(img.rgba, img.width, img.height));
        return img;
    };
    const auto drawn = [&](Texture2D* t) { return drawnBy(*gl, t); };
    RefPtr<Texture2D> whole(Texture2D::createWithFile(path));
    gl->prepareTexture(whole.get());
    const Image expected = drawn(whole.get());
    // The same colours as the software renderer draws (none of the image's channels swapped).
    RefPtr<Texture2D> soft(Texture2D::createWithFile(path));
    const Image software = drawnBy(*renderer, soft.get());
    ASSERT_EQ(software.rgba.size(), expected.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < software.rgba.size(); ++i) worst = std::max(worst, std::abs(software.rgba[i] - expected.rgba[i]));
    EXPECT_LE(worst, 2) << "the driver's picture strays from the software renderer's";

    const struct {
        const char* name;
        size_t bandBytes;
        int bands;         // called this many times (0: until it says it is in)
        size_t leftAfter;  // what it says is left after the last call
    } cases[] = {
        {.name = "bands of 7 rows, to the end", .bandBytes = 7 * kRow, .bands = 0, .leftAfter = 0},
        {.name = "less than a row goes up a row", .bandBytes = kRow / 3, .bands = 5, .leftAfter = (kH - 5) * kRow},
        {.name = "drawn after three bands", .bandBytes = 7 * kRow, .bands = 3, .leftAfter = (kH - 21) * kRow},
        {.name = "a band larger than the image", .bandBytes = 10 * kH * kRow, .bands = 0, .leftAfter = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture2D> t(Texture2D::createWithFile(path));
        ASSERT_TRUE(t->decode());
        int calls = 0;
        size_t left = kH * kRow, lastLeft = left;
        while ((c.bands == 0 && left > 0) || calls < c.bands) {
            left = gl->prepareTextureRows(t.get(), c.bandBytes);
            ++calls;
            EXPECT_LT(left, lastLeft) << "call " << calls << " uploaded nothing";
            lastLeft = left;
            if (calls > kH) break;
        }
        EXPECT_EQ(left, c.leftAfter);
        if (c.bands == 0) {
            const int rowsEach = static_cast<int>(std::max<size_t>(c.bandBytes / kRow, 1));
            EXPECT_EQ(calls, (kH + rowsEach - 1) / rowsEach);
        }
        const Image img = drawn(t.get());
        ASSERT_EQ(img.rgba.size(), expected.rgba.size());
        EXPECT_TRUE(img.rgba == expected.rgba) << "the picture differs from a whole upload's";
        EXPECT_EQ(gl->prepareTextureRows(t.get(), c.bandBytes), 0u) << "not whole once drawn";
    }
}

// The software renderer takes an image whole however little is asked for: it copies one in well
// under a frame's share.
TEST_F(SdlRendererTest, TheSoftwareRendererTakesAnImageWhole) {
    RefPtr<Texture2D> t(Texture2D::createWithFile(salon_test::renderData("quadrants.png")));
    ASSERT_TRUE(t->decode());
    EXPECT_EQ(renderer->prepareTextureRows(t.get(), 1), 0u);
}

// On a graphics driver: the fade's picture under its black cover drawn in one shaded copy is
// the picture with the cover drawn over it, its image's colours as they were (red stays red in
// the byte order images go up in); a cover of another colour is not drawn that way.
TEST_F(GraphicsDriverTest, TheCoveredPictureIsThePictureUnderItsCover) {
    RefPtr<Texture2D> whole(Texture2D::createWithFile(salon_test::renderData("quadrants.png")));
    ASSERT_TRUE(gl->beginSnapshot({0, 0, 0, 255}));
    gl->drawTexture(whole.get(), {0, 0, 1, 1}, {640, 960}, AffineTransform::identity(), {255, 255, 255, 255},
                    BlendMode::Alpha);
    gl->endSnapshot();
    for (const uint8_t alpha : {uint8_t{1}, uint8_t{100}, uint8_t{200}, uint8_t{255}}) {
        SCOPED_TRACE("cover " + std::to_string(alpha));
        const Color4B cover{0, 0, 0, alpha};
        const Image twoPasses = frame([&] {
            gl->drawSnapshot();
            gl->drawSolidRect({640, 960}, AffineTransform::identity(), cover);
        });
        bool drawnCovered = false;
        const Image onePass = frame([&] { drawnCovered = gl->drawSnapshotCovered(cover); });
        EXPECT_TRUE(drawnCovered);
        ASSERT_EQ(onePass.rgba.size(), twoPasses.rgba.size());
        int worst = 0;
        for (size_t i = 0; i < onePass.rgba.size(); ++i)
            worst = std::max(worst, std::abs(onePass.rgba[i] - twoPasses.rgba[i]));
        EXPECT_LE(worst, 1) << "the shaded copy strays from the picture under its cover";
        EXPECT_TRUE(near(pixel(onePass, 100, 800), dimmedBy(kRed, alpha), 1)) << str(pixel(onePass, 100, 800));
    }
    EXPECT_FALSE(gl->drawSnapshotCovered({255, 255, 255, 100})) << "only a black cover shades the picture";
}

TEST_F(SdlRendererTest, AnUploadedFileTextureLetsGoOfItsPixelsButPixelsInMemoryStay) {
    Sprite* file = Sprite::create("quadrants.png");
    Sprite* memory = Sprite::createWithTexture(Texture2D::createWithPixels(2, 2, gradient(2, 2, 255)));
    for (Sprite* s : {file, memory}) {
        s->setPosition({320, 480});
        scene->addChild(s);
    }
    draw();
    EXPECT_EQ(file->getTexture()->getHeldPixelBytes(), 0u);
    EXPECT_TRUE(file->getTexture()->isOpaque()) << "what decoding learnt outlives the pixels";
    EXPECT_EQ(memory->getTexture()->getHeldPixelBytes(), 16u) << "no file to decode them from again";
    EXPECT_EQ(memory->getTexture()->getPixels(), gradient(2, 2, 255)) << "kept as given, not in the upload's order";
    // Asked for again (a second renderer), the file's pixels come back.
    EXPECT_EQ(file->getTexture()->getPixels().size(), file->getTexture()->getDecodedBytes());
}

TEST_F(SdlRendererTest, ASceneReplacingAnotherHasItsTexturesReadyBeforeItsFirstFrame) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Sprite* shared = Sprite::create("quadrants.png");
    Sprite* oldOnly = Sprite::create("soft.png");
    scene->addChild(shared);
    scene->addChild(oldOnly);
    draw();
    RefPtr<Texture2D> oldTexture(oldOnly->getTexture());

    // The next scene is built as the game builds one: the cache emptied first. A window draws
    // every frame, so it has the textures ready.
    Director::getInstance()->setDrawEveryFrame(true);
    cache->removeAllTextures();
    Scene* next = Scene::create();
    Sprite* again = Sprite::create("quadrants.png");
    Sprite* fresh = Sprite::create("bar.png");
    next->addChild(again);
    next->addChild(fresh);
    EXPECT_EQ(again->getTexture(), shared->getTexture()) << "an image both scenes show is not loaded twice";
    EXPECT_FALSE(fresh->getTexture()->isDecoded());
    Director::getInstance()->replaceScene(next);
    EXPECT_NE(fresh->getTexture()->getBackendHandle(), nullptr) << "uploaded in the frame that built the scene";
    EXPECT_EQ(cache->getTextureForKey("soft.png"), nullptr);
    EXPECT_EQ(oldTexture->getReferenceCount(), 2u) << "the cache let go of what the new scene does not use";
    draw();
    EXPECT_EQ(renderer->getLastFrameStats().uploads, 0);
    scene = next;
}

TEST_F(SdlRendererTest, ASceneDecodesOnSeveralThreadsAndHandsEachTextureOnceToTheCallingThread) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    std::set<Texture2D*> wanted;
    for (const char* file : {"quadrants.png", "soft.png", "bar.png", "golden_scene.png"}) wanted.insert(cache->addImage(file));
    std::multiset<Texture2D*> handed;
    bool elsewhere = false;
    const auto caller = std::this_thread::get_id();
    cache->decodeAll(4, [&](Texture2D* t) {
        handed.insert(t);
        elsewhere |= std::this_thread::get_id() != caller;
        EXPECT_TRUE(t->isDecoded());
    });
    EXPECT_EQ(std::set<Texture2D*>(handed.begin(), handed.end()), wanted);
    EXPECT_EQ(handed.size(), wanted.size());
    EXPECT_FALSE(elsewhere) << "uploads happen on the thread that owns the renderer";
}

TEST_F(SdlRendererTest, ATextureOutlivesItsRendererAndDrawsInTheNextOne) {
    RefPtr<Texture2D> texture = Director::getInstance()->getTextureCache()->addImage("quadrants.png");
    Sprite* s = Sprite::createWithTexture(texture.get());
    s->setPosition({320, 480});
    s->setScale(4);
    scene->addChild(s);
    draw();
    ASSERT_NE(texture->getBackendHandle(), nullptr);

    // The first renderer goes (freeing its SDL textures); the handle must not free them again.
    renderer = SdlRenderer::createHeadless(640, 960);
    Director::getInstance()->setRenderer(renderer.get());
    const Image img = draw();
    EXPECT_EQ(renderer->getLastFrameStats().uploads, 1);
    EXPECT_TRUE(near(pixel(img, 320 - 32, 480 + 32), kRed));

    renderer.reset();
    EXPECT_EQ(Director::getInstance()->getRenderer(), nullptr) << "a destroyed renderer must detach itself";
    scene->removeAllChildren();
    texture.reset();  // released after its renderer: nothing to free twice (the sanitizers check)
}

// ---- screen in a window ------------------------------------------------------------------
// A 640 x 960 screen (lower half red) in a window of its own size and in a wider one: drawn
// straight into the first, letterboxed through the off-screen screen in the second; both
// windows show the picture where the screen is, and a capture is the screen either way. A
// fade's first half, drawn from a snapshot of the screen, shows the same picture darkening in
// the same place.
TEST_F(SdlRendererTest, AScreenGoesStraightToAWindowOfItsSizeAndIsLetterboxedInAnyOther) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    constexpr Color4B kBand{28, 24, 32, 255};
    struct Case {
        const char* name;
        int windowWidth;
        int shownX;  // where the screen sits in the window
        bool throughScreen;
    };
    for (const Case& c : {Case{"window of the screen's size", 640, 0, false}, Case{"wider window", 800, 80, true}}) {
        SCOPED_TRACE(c.name);
        Scene* halfRed = Scene::create();
        halfRed->addChild(LayerColor::create({255, 0, 0, 255}, 640, 480));
        Director::getInstance()->replaceScene(halfRed);
        SDL_Window* window = SDL_CreateWindow("screen", 0, 0, c.windowWidth, 960, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        {
            std::unique_ptr<SdlRenderer> windowed = SdlRenderer::createForWindow(window);
            ASSERT_TRUE(windowed);
            ASSERT_TRUE(windowed->setScreenSize(640, 960));
            windowed->showScreenAt({static_cast<float>(c.shownX), 0, 640, 960}, kBand);
            Director::getInstance()->setRenderer(windowed.get());
            windowed->keepNextFrame();
            Director::getInstance()->requestDraw();
            frames(1);
            EXPECT_EQ(windowed->drewThroughScreen(), c.throughScreen);

            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            ASSERT_TRUE(windowed->readPixels(rgba, w, h));
            ASSERT_EQ(w, 640);
            ASSERT_EQ(h, 960);
            const Image captured{w, h, rgba};
            EXPECT_TRUE(near(captured.at(10, 900), kRed)) << str(captured.at(10, 900));
            EXPECT_TRUE(near(captured.at(10, 100), {0, 0, 0, 255})) << str(captured.at(10, 100));

            // What the window shows (the software renderer presents into the window's surface).
            SDL_Surface* shown = SDL_GetWindowSurface(window);
            ASSERT_NE(shown, nullptr);
            auto pixelAt = [&](int x, int y) {
                Uint8 r = 0, g = 0, b = 0;
                const auto* row = static_cast<const Uint8*>(shown->pixels) + static_cast<size_t>(y) * shown->pitch;
                SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * 4), shown->format, &r, &g, &b);
                return Color4B{r, g, b, 255};
            };
            EXPECT_TRUE(near(pixelAt(c.shownX + 10, 900), kRed)) << str(pixelAt(c.shownX + 10, 900));
            EXPECT_TRUE(near(pixelAt(c.shownX + 10, 100), {0, 0, 0, 255}));
            if (c.shownX > 0) {
                EXPECT_TRUE(near(pixelAt(c.shownX / 2, 900), kBand)) << str(pixelAt(c.shownX / 2, 900));
            }

            Director::getInstance()->setDrawEveryFrame(true);
            // An image of its own to load, larger than the picture, so the fade takes one.
            Director::getInstance()->getTextureCache()->removeAllTextures();
            Director::getInstance()->getTextureCache()->purgeRetired();
            Scene* incoming = Scene::create();
            Sprite* hidden = Sprite::create(salon_test::imageLargerThanTheScreen(std::string(SALON_BINARY_DIR) + "/larger-than-the-screen-" + std::to_string(c.windowWidth) + ".png"));
            ASSERT_TRUE(hidden);
            hidden->setVisible(false);
            incoming->addChild(hidden);
            Director::getInstance()->replaceScene(TransitionFade::create(0.5, incoming, Color3B::BLACK));
            frames(7);  // the fade's frame 6 of its 15 to black: 6/15 dark
            EXPECT_TRUE(windowed->hasSnapshot());
            const Color4B darkened{153, 0, 0, 255};
            for (int x : {c.shownX + 10, c.shownX + 630})
                EXPECT_TRUE(near(pixelAt(x, 900), darkened)) << "at " << x << ": " << str(pixelAt(x, 900));
            EXPECT_TRUE(near(pixelAt(c.shownX + 10, 100), {0, 0, 0, 255}));
            if (c.shownX > 0) {
                EXPECT_TRUE(near(pixelAt(c.shownX / 2, 900), kBand)) << str(pixelAt(c.shownX / 2, 900));
            }
            Director::getInstance()->setDrawEveryFrame(false);
            Director::getInstance()->setRenderer(nullptr);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdlRendererTest, AnUndecodableImageIsReportedOnceAndDrawsNothing) {
    // A valid PNG header over damaged data: the size reads, the pixels do not.
    std::ifstream in(salon_test::renderData("quadrants.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bytes.resize(40);
    bytes += std::string(64, 'x');
    const std::string path = std::string(SALON_BINARY_DIR) + "/damaged.png";
    std::ofstream(path, std::ios::binary) << bytes;

    Sprite* s = Sprite::create(path);
    ASSERT_TRUE(s);
    s->setPosition({320, 480});
    s->setScale(4);
    scene->addChild(s);
    errors.clear();
    Image img;
    for (int i = 0; i < 3; ++i) img = draw();
    EXPECT_TRUE(near(pixel(img, 320, 480), {0, 0, 0, 255}));
    int reports = 0, reads = 0;
    for (const std::string& e : errors) {
        reports += e.find("no pixels to draw") != std::string::npos;
        reads += e.find("png \"" + path + "\"") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reads, 1) << "the damaged file is read once";
}

// ---- text -----------------------------------------------------------------------------------
class SdlTextTest : public salon_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        font = salon_test::testFont();
        if (font.empty()) GTEST_SKIP() << "no DejaVuSans.ttf: run scripts/install-deps";
    }

    struct Ink {
        int pixels = 0, outside = 0, top = 99999, bottom = -1;
        Color4B brightest{0, 0, 0, 0};
    };
    /// The lit pixels of a frame, inside and outside a design-space box.
    static Ink ink(const Image& img, const Rect& box) {
        Ink k;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color4B c = img.at(x, y);
                if (c.r + c.g + c.b < 60) continue;
                const Vec2 p{x + 0.5f, 960 - (y + 0.5f)};
                if (!box.containsPoint(p)) { ++k.outside; continue; }
                ++k.pixels;
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
                if (c.r + c.g + c.b > k.brightest.r + k.brightest.g + k.brightest.b) k.brightest = c;
            }
        return k;
    }
    std::string font;
};

TEST_F(SdlTextTest, TextDrawsInItsBoxAndColour) {
    Label* label = Label::createWithTTF("Salon", font, 48, {300, 80});
    label->setPosition({320, 480});
    label->setTextColor({255, 64, 0, 255});
    scene->addChild(label);
    Ink k = ink(draw(), label->getBoundingBox());
    EXPECT_GT(k.pixels, 400);
    EXPECT_EQ(k.outside, 0);
    EXPECT_TRUE(near(k.brightest, {255, 64, 0, 255}, 2)) << str(k.brightest);
    EXPECT_EQ(renderer->getLastFrameStats().copies, 1) << "opaque upright text is a plain copy";

    label->setOpacity(128);
    k = ink(draw(), label->getBoundingBox());
    EXPECT_TRUE(near(k.brightest, {128, 32, 0, 255}, 3)) << str(k.brightest);
}

TEST_F(SdlTextTest, TextWrapsOnlyInABoxOfSeveralLines) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    for (float boxHeight : {40.0f, 300.0f}) {
        SCOPED_TRACE(boxHeight);
        scene->removeAllChildren();
        Label* label = Label::createWithTTF(text, font, 32, {300, boxHeight});
        label->setPosition({320, 480});
        scene->addChild(label);
        // One line of 32 px text is under 40 px of ink from the tallest letter to the lowest.
        const Ink k = ink(draw(), {0, 0, 640, 960});
        if (boxHeight < 60) EXPECT_LT(k.bottom - k.top, 40) << "a one-line box keeps the text on one line";
        else EXPECT_GT(k.bottom - k.top, 100) << "a tall box wraps at its width";
    }
}

TEST_F(SdlTextTest, AMissingFontIsReportedOnceAndDrawsNothing) {
    Label* label = Label::createWithTTF("Salon", "/nonexistent/font.ttf", 48, {300, 80});
    label->setPosition({320, 480});
    scene->addChild(label);
    errors.clear();
    Image img;
    for (int i = 0; i < 3; ++i) img = draw();
    EXPECT_EQ(ink(img, {0, 0, 640, 960}).pixels, 0);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SdlTextTest, ChangingTextDoesNotPileUpTextures) {
    Label* label = Label::createWithTTF("0", font, 24, {200, 40});
    label->setPosition({320, 480});
    scene->addChild(label);
    for (int i = 0; i < 400; ++i) {
        label->setString(std::to_string(i));
        draw();
    }
    EXPECT_LE(renderer->getTextCacheSize(), 130u);
}

}  // namespace
