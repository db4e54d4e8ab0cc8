// RGBA pixels rewritten in place for upload: each 32-bit order gets the word SDL itself makes
// of the colour, and a format that is not one of them is left for SDL to convert.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/backend/sdl/SdlPixels.h"

using namespace eng;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};
// Red, green, blue and a colour with every channel different, half transparent.
const Rgba kColours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 128}};

std::vector<uint8_t> rgbaBytes() {
    std::vector<uint8_t> out;
    for (const Rgba& c : kColours) out.insert(out.end(), {c.r, c.g, c.b, c.a});
    return out;
}

TEST(SdlPixelsTest, EachByteOrderGetsTheWordSdlMakesOfTheColour) {
    for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
                            SDL_PIXELFORMAT_BGRA8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_PixelFormat* sdl = SDL_AllocFormat(format);
        ASSERT_TRUE(sdl);
        std::vector<uint8_t> pixels = rgbaBytes();
        EXPECT_TRUE(isByteOrderFormat(format));
        ASSERT_TRUE(rgbaToFormatInPlace(pixels.data(), pixels.size() / 4, format));
        for (size_t i = 0; i < std::size(kColours); ++i) {
            uint32_t word = 0;
            std::memcpy(&word, &pixels[i * 4], 4);
            const Rgba& c = kColours[i];
            EXPECT_EQ(word, SDL_MapRGBA(sdl, c.r, c.g, c.b, c.a)) << "colour " << i;
        }
        SDL_FreeFormat(sdl);
    }
}

TEST(SdlPixelsTest, OtherFormatsAreLeftAlone) {
    for (uint32_t format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24,
                            SDL_PIXELFORMAT_ARGB2101010, SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_UNKNOWN}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        std::vector<uint8_t> pixels = rgbaBytes();
        EXPECT_FALSE(isByteOrderFormat(format));
        EXPECT_FALSE(rgbaToFormatInPlace(pixels.data(), pixels.size() / 4, format));
        EXPECT_EQ(pixels, rgbaBytes());
    }
}

}  // namespace
