#include "engine/backend/sdl/SdlPixels.h"

#include <cstring>

namespace eng {

namespace {
struct Shifts {
    int r = 0, g = 0, b = 0, a = 0;
};

bool shiftsOf(uint32_t format, Shifts& out) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_ISPIXELFORMAT_FOURCC(format) || !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) || bpp != 32)
        return false;
    auto shift = [](Uint32 mask, int& s) {
        for (s = 0; s < 32; s += 8)
            if (mask == 0xffu << s) return true;
        return false;
    };
    return shift(r, out.r) && shift(g, out.g) && shift(b, out.b) && shift(a, out.a);
}
}  // namespace

bool isByteOrderFormat(uint32_t format) {
    Shifts s;
    return shiftsOf(format, s);
}

namespace {
/// One word per pixel, shifts known to the compiler so the loop runs on whole vectors.
template <int R, int G, int B, int A>
void rewrite(uint8_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t word;
        std::memcpy(&word, pixels + i * 4, 4);
        // The bytes R, G, B, A of memory as a little- or big-endian word, then in `format`'s places.
        uint32_t r, g, b, a;
        if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            r = word & 0xff, g = (word >> 8) & 0xff, b = (word >> 16) & 0xff, a = word >> 24;
        } else {
            r = word >> 24, g = (word >> 16) & 0xff, b = (word >> 8) & 0xff, a = word & 0xff;
        }
        word = r << R | g << G | b << B | a << A;
        std::memcpy(pixels + i * 4, &word, 4);
    }
}
}  // namespace

bool rgbaToFormatInPlace(uint8_t* pixels, size_t count, uint32_t format) {
    Shifts s;
    if (!shiftsOf(format, s)) return false;
    // The four orders there are; the shifts of each written out.
    if (s.r == 16 && s.g == 8 && s.b == 0 && s.a == 24) rewrite<16, 8, 0, 24>(pixels, count);
    else if (s.r == 0 && s.g == 8 && s.b == 16 && s.a == 24) rewrite<0, 8, 16, 24>(pixels, count);
    else if (s.r == 24 && s.g == 16 && s.b == 8 && s.a == 0) rewrite<24, 16, 8, 0>(pixels, count);
    else if (s.r == 8 && s.g == 16 && s.b == 24 && s.a == 0) rewrite<8, 16, 24, 0>(pixels, count);
    else return false;
    return true;
}

}  // namespace eng
