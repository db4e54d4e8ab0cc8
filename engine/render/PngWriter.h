#pragma once
// Writing PNG files (the reading half lives with the textures, in Texture.h).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// Encode `rgba` (width x height, top row first, 4 bytes a pixel) as a PNG file at `path`.
/// Compressed for speed (zlib level 3, unfiltered rows), not synced to disk. The file is
/// written in place: callers wanting an atomic result write a temporary name and
/// rename it. False (and an error logged) when the pixels do not match the size or the file
/// cannot be written completely.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng
