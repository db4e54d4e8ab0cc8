// A small file can describe an image of gigabytes: textures larger than 4096 a side (or than the
// renderer takes) are refused from the header, naming the file, before any pixel is decoded;
// a file whose data is cut short loads its header and then fails to decode, also by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "EngineTest.h"
#include "PngFixtures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch directory for generated files and a way to search the logged errors.
class ImageLimits : public salon_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory. Within one process the tests run in turn, and TearDown empties the place
        // between them.
        dir = fs::temp_directory_path() / ("salon-image-limits-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // Names the file after its size, such as 4097x1.png, so each size has its own path, which the
    // tests then look for in the errors. A failed write is recorded as a test failure, but the
    // path is still returned.
    std::string blank(unsigned width, unsigned height) {
        const std::string path = (dir / (std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
        EXPECT_TRUE(salon_test::writeBlankPng(path, width, height));
        return path;
    }
    // Both texts must stand in the same logged line; finding each in a different line does not
    // count.
    bool anErrorSays(const std::string& a, const std::string& b) const {
        for (const std::string& line : errors)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
};

struct SizeCase {
    unsigned width, height;
    bool accepted;
};

TEST_F(ImageLimits, TexturesLargerThan4096ASideAreRefusedByNameFromTheirHeader) {
    // The limit is inclusive and applies to each side, not to the area: 4096 passes, while 4097 x
    // 1 is refused although it holds only 4097 pixels. Both orientations are listed so that a
    // check of one side alone would show.
    const SizeCase cases[] = {
        {.width = 16384, .height = 16384, .accepted = false},
        {.width = 4097, .height = 1, .accepted = false},
        {.width = 1, .height = 4097, .accepted = false},
        {.width = 4096, .height = 1, .accepted = true},
        {.width = 1, .height = 4096, .accepted = true},
    };
    for (const SizeCase& c : cases) {
        // Without this, a message from an earlier case could still be in the list when this case
        // is checked.
        errors.clear();
        const std::string path = blank(c.width, c.height);
        eng::Texture2D* texture = eng::Texture2D::createWithFile(path);
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(texture != nullptr, c.accepted) << size;
        if (texture) {
            EXPECT_EQ(texture->getPixelsWide(), static_cast<int>(c.width));
            EXPECT_FALSE(texture->isDecoded()) << "accepted from the header alone";
        } else {
            EXPECT_TRUE(anErrorSays(path, size)) << size << ": " << ::testing::PrintToString(errors);
        }
    }
}

TEST_F(ImageLimits, DecodingRefusesAnOversizedImageBeforeAllocatingItsPixels) {
    const std::string path = blank(16384, 16384);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(eng::decodePng(path, w, h, rgba));
    // Capacity is checked because size would also be 0 after a buffer was allocated and then
    // cleared. At four bytes a pixel, 16384 x 16384 would take 1073741824 bytes.
    EXPECT_EQ(rgba.capacity(), 0u) << "no gigabyte buffer was made";
    EXPECT_TRUE(anErrorSays(path, "16384 x 16384")) << ::testing::PrintToString(errors);
}

// Only the limit matters here; nothing is drawn.
class SmallTextureRenderer : public eng::Renderer {
  public:
    void beginFrame(eng::Color4B) override {}
    void drawTexture(eng::Texture2D*, const eng::Rect&, const eng::Size&, const eng::AffineTransform&, eng::Color4B,
                     eng::BlendMode) override {}
    void drawSolidRect(const eng::Size&, const eng::AffineTransform&, eng::Color4B) override {}
    void drawTriangles(eng::Texture2D*, const eng::Vertex*, size_t, eng::BlendMode) override {}
    void drawText(const std::string&, const std::string&, float, const eng::Size&, const eng::AffineTransform&,
                  eng::Color4B, eng::TextAlign) override {}
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    // Below the engine's own 4096, so this is the limit that decides in the test that follows.
    int maxTextureSide() const override { return 1024; }
};

TEST_F(ImageLimits, ARendererWithASmallerLimitLowersIt) {
    // 2048 lies between the two limits: too wide for this renderer, yet fine for the engine.
    const std::string wide = blank(2048, 1);
    SmallTextureRenderer renderer;
    // The Director is handed the address of a local object, so it must be given null again before
    // the test returns. The checks in between are EXPECTs, which carry on after a failure and so
    // still reach that reset.
    eng::Director::getInstance()->setRenderer(&renderer);
    EXPECT_EQ(eng::Texture2D::createWithFile(wide), nullptr);
    EXPECT_TRUE(anErrorSays(wide, "1024")) << ::testing::PrintToString(errors);
    eng::Director::getInstance()->setRenderer(nullptr);
    // The same path is loaded again, so this also shows that the earlier refusal does not stick to
    // the file.
    EXPECT_NE(eng::Texture2D::createWithFile(wide), nullptr) << "without it the engine's own limit holds";
}

TEST_F(ImageLimits, AnImageCutShortLoadsItsHeaderButFailsToDecodeByName) {
    const std::string whole = std::string(SALON_SOURCE_DIR) + "/resources/misc/bg/main.png";
    const std::string cut = (dir / "main-cut.png").string();
    // A PNG begins with its header, so the first half of the file keeps the size but lacks the
    // rest of the pixel data. The source picture is only read; the cut copy goes to the scratch
    // directory.
    ASSERT_TRUE(salon_test::writeCutShortCopy(whole, cut, fs::file_size(whole) / 2));
    eng::Texture2D* texture = eng::Texture2D::createWithFile(cut);
    ASSERT_NE(texture, nullptr) << "its header is whole";
    EXPECT_FALSE(texture->decode());
    // A failed decode must not leave the rows it managed to read behind as if they were the
    // picture.
    EXPECT_TRUE(texture->getPixels().empty());
    EXPECT_TRUE(anErrorSays(cut, "png")) << ::testing::PrintToString(errors);
}

}  // namespace
