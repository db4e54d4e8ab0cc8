/*
 * Decodes a PNG file to RGBA bytes through libpng's simplified API, reading the header first so
 * that the size can be checked before the output buffer is sized from it.
 */
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace eng {

bool decodePng(const std::string& fullPath, int& width, int& height, std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, fullPath.c_str())) {
        log(LogLevel::Error, "png \"%s\": %s", fullPath.c_str(), image.message);
        return false;
    }
    if (image.width > static_cast<png_uint_32>(kMaxImageSide) || image.height > static_cast<png_uint_32>(kMaxImageSide)) {
        log(LogLevel::Error, "png \"%s\": %u x %u pixels, larger than the %d a side an image may have", fullPath.c_str(),
            image.width, image.height, kMaxImageSide);
        // A successful begin leaves read state allocated inside `image`, so an exit before the
        // finishing read has to free it.
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        log(LogLevel::Error, "png \"%s\": %s", fullPath.c_str(), image.message);
        png_image_free(&image);
        rgba.clear();
        return false;
    }
    // The size is handed out only on success; after a failure the caller's `width` and `height`
    // are as they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace eng
