#pragma once
// Fixture of the drawing tests: the engine fixture with a headless SDL renderer attached that
// draws only the frames a test asks for, and helpers to read what was drawn.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Scene.h"

namespace salon_test {

/// A drawn frame, RGBA top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    eng::Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

/// True when every channel of `a` is within `tolerance` of `b` (alpha ignored).
inline bool near(eng::Color4B a, eng::Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string str(eng::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

/// The font the drawing tests use: a fixed system font, so images do not change when the
/// game's own fonts do. Empty when none is installed (scripts/install-deps installs it).
inline std::string testFont() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                          "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
        struct stat st;
        if (::stat(p, &st) == 0 && S_ISREG(st.st_mode)) return p;
    }
    return {};
}

inline std::string renderData(const std::string& file) { return std::string(SALON_SOURCE_DIR) + "/tests/data/render/" + file; }

/// A grey PNG file of 1024 x 1024 pixels written at `path`: decoded, it holds more than a
/// picture of the 640 x 960 screen (4 MB against 2.4 MB), so a fade that has it to upload
/// takes its picture. `path`, or empty when it could not be written.
inline std::string imageLargerThanTheScreen(const std::string& path) {
    const std::vector<uint8_t> grey(1024u * 1024u * 4u, 128);
    return eng::writePng(path, 1024, 1024, grey) ? path : std::string();
}

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance()->setResourceRoot(std::string(SALON_SOURCE_DIR) + "/tests/data/render");
        renderer = eng::SdlRenderer::createHeadless(outputWidth, outputHeight);
        ASSERT_TRUE(renderer);
        eng::Director* d = eng::Director::getInstance();
        d->setRenderer(renderer.get());
        d->setDrawEveryFrame(false);
        scene = eng::Scene::create();
        d->runWithScene(scene);
    }

    void TearDown() override {
        EngineTest::TearDown();
        renderer.reset();
    }

    /// Draw one frame and read it back.
    Image draw() {
        eng::Director::getInstance()->requestDraw();
        frames(1);
        Image img;
        EXPECT_TRUE(renderer->readPixels(img.rgba, img.width, img.height));
        return img;
    }

    /// The colour drawn at a design-space point (origin bottom-left).
    static eng::Color4B pixel(const Image& img, float x, float y) {
        const int px = static_cast<int>(x * img.width / 640.0f);
        const int py = static_cast<int>((960.0f - y) * img.height / 960.0f);
        return img.at(std::min(px, img.width - 1), std::min(std::max(py, 0), img.height - 1));
    }

    int outputWidth = 640, outputHeight = 960;
    std::unique_ptr<eng::SdlRenderer> renderer;
    eng::Scene* scene = nullptr;
};

}  // namespace salon_test
