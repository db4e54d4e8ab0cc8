// The background decoder of a fade: the first image queued starts at once; those queued behind
// it come out largest first, so the images still in flight when nearly all are uploaded are the
// small ones. Each comes out with its own pixels, whatever size the one before it had; the
// size of the one ready can be asked for without taking it. Small ones decode ahead while none
// is taken (a frame drawing), as long as what waits stays within the stream's limit; one
// larger than the limit waits alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "PngFixtures.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureStream.h"

namespace fs = std::filesystem;

namespace {

class TextureStreamTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("salon-texture-stream-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // A square image `side` pixels a side (its side tells it apart).
    eng::RefPtr<eng::Texture2D> square(int side, int copy) {
        const std::string path = (dir / (std::to_string(side) + "-" + std::to_string(copy) + ".png")).string();
        EXPECT_TRUE(salon_test::writeBlankPng(path, side, side));
        return eng::RefPtr<eng::Texture2D>(eng::Texture2D::createWithFile(path));
    }
    fs::path dir;
};

struct OrderCase {
    const char* name;
    std::vector<int> queued;  // sides, in the order they are queued
    std::vector<int> out;     // sides, in the order they come out
};

TEST_F(TextureStreamTest, TheFirstStartsAtOnceAndTheRestComeOutLargestFirstEachWithItsOwnPixels) {
    const OrderCase cases[] = {
        {.name = "smallest first", .queued = {8, 64, 32, 16}, .out = {8, 64, 32, 16}},
        {.name = "largest first", .queued = {64, 8, 32}, .out = {64, 32, 8}},
        {.name = "equal sizes keep their order", .queued = {16, 16, 48, 16}, .out = {16, 48, 16, 16}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<eng::RefPtr<eng::Texture2D>> textures;
        for (size_t i = 0; i < c.queued.size(); ++i) textures.push_back(square(c.queued[i], static_cast<int>(i)));
        std::vector<int> out;
        std::vector<eng::Texture2D*> handed;
        {
            eng::TextureStream stream;
            for (auto& t : textures) stream.add(t.get());
            const auto deadline = eng::TextureStream::Clock::now() + std::chrono::seconds(10);
            for (;;) {
                // What is ready can be sized up and left where it is.
                const size_t ready = stream.readyBytes(deadline);
                EXPECT_EQ(stream.readyBytes(deadline), ready) << "sizing it up took it";
                eng::Texture2D* t = stream.next(deadline);
                if (!t) {
                    EXPECT_EQ(ready, 0u);
                    break;
                }
                EXPECT_EQ(ready, t->getDecodedBytes()) << "side " << t->getPixelsWide();
                out.push_back(t->getPixelsWide());
                handed.push_back(t);
                EXPECT_EQ(t->getHeldPixelBytes(), t->getDecodedBytes()) << "side " << t->getPixelsWide();
            }
            EXPECT_TRUE(stream.empty());
        }
        EXPECT_EQ(out, c.out);
        // Every one handed out once.
        std::sort(handed.begin(), handed.end());
        EXPECT_EQ(std::unique(handed.begin(), handed.end()), handed.end());
        EXPECT_EQ(handed.size(), textures.size());
    }
    EXPECT_TRUE(errors.empty());
}

// Waits until `stream` holds `bytes` decoded (up to 5 s), then a little longer: what it holds then.
size_t decodedSettlesAt(const eng::TextureStream& stream, size_t bytes) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (stream.decodedBytes() < bytes && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return stream.decodedBytes();
}

TEST_F(TextureStreamTest, WhileNoneIsTakenImagesDecodeAheadWithinTheLimitAndALargerOneAlone) {
    constexpr size_t kSmall = 16 * 16 * 4, kLarge = 64 * 64 * 4;
    const struct {
        const char* name;
        std::vector<int> queued;  // sides
        size_t limit;
        size_t waiting;  // bytes decoded and waiting, once the first is taken
    } cases[] = {
        {.name = "three small ones fit", .queued = {16, 16, 16, 16, 16, 16}, .limit = 3 * kSmall, .waiting = 3 * kSmall},
        {.name = "all fit", .queued = {16, 16, 16}, .limit = 8 * kSmall, .waiting = 2 * kSmall},
        {.name = "one larger than the limit waits alone", .queued = {16, 64, 64, 16}, .limit = 3 * kSmall, .waiting = kLarge},
    };
    int copy = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<eng::RefPtr<eng::Texture2D>> textures;
        for (int side : c.queued) textures.push_back(square(side, copy++));
        eng::TextureStream stream(c.limit);
        for (auto& t : textures) stream.add(t.get());
        const auto deadline = eng::TextureStream::Clock::now() + std::chrono::seconds(10);
        ASSERT_NE(stream.next(deadline), nullptr);
        EXPECT_EQ(decodedSettlesAt(stream, c.waiting), c.waiting);
        size_t handed = 1;
        while (stream.next(deadline)) ++handed;
        EXPECT_EQ(handed, textures.size());
        EXPECT_TRUE(stream.empty());
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
