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

bool rgbaToFormatInPlace(uint8_t* pixels, size_t count, uint32_t format) {
    Shifts s;
    if (!shiftsOf(format, s)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        const uint32_t word = static_cast<uint32_t>(p[0]) << s.r | static_cast<uint32_t>(p[1]) << s.g |
                              static_cast<uint32_t>(p[2]) << s.b | static_cast<uint32_t>(p[3]) << s.a;
        std::memcpy(p, &word, 4);
    }
    return true;
}

}  // namespace eng
