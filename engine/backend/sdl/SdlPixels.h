#pragma once
// RGBA pixels (bytes R, G, B, A, as the decoder writes them) put in the order of an SDL texture
// format for uploading, without a second buffer where the format allows it.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace eng {

/// True when `format` is a 32-bit format with 8 bits for each of red, green, blue and alpha
/// (ARGB8888, ABGR8888, RGBA8888, BGRA8888): RGBA pixels can be rewritten into it in place.
bool isByteOrderFormat(uint32_t format);
/// Rewrite `count` RGBA pixels at `pixels` in place into `format`'s pixels (native 32-bit
/// words); false, pixels untouched, when `format` is not isByteOrderFormat().
bool rgbaToFormatInPlace(uint8_t* pixels, size_t count, uint32_t format);

}  // namespace eng
