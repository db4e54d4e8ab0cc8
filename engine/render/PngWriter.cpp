#include "engine/render/PngWriter.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        log(LogLevel::Error, "png \"%s\": %zu bytes for %d x %d pixels", path.c_str(), rgba.size(), width, height);
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        log(LogLevel::Error, "png \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_stdio(&image, f, 0, rgba.data(), 0, nullptr) != 0;
    if (!ok) log(LogLevel::Error, "png \"%s\": %s", path.c_str(), image.message);
    png_image_free(&image);
    // A full disk shows up only when the buffered bytes go out, so flush and sync are checked.
    if (ok && (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0)) {
        log(LogLevel::Error, "png \"%s\": %s", path.c_str(), std::strerror(errno));
        ok = false;
    }
    if (std::fclose(f) != 0 && ok) {
        log(LogLevel::Error, "png \"%s\": %s", path.c_str(), std::strerror(errno));
        ok = false;
    }
    return ok;
}

}  // namespace eng
