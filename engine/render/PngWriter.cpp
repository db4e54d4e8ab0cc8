#include "engine/render/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Screen pictures are large flat areas: unfiltered rows at zlib level 3 come out about as
// small as the default adaptive filters at level 6 (within a few percent either way) in an
// eighth of the time.
constexpr int kCompressionLevel = 3;

struct PngError {
    char message[200] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* e = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(e->message, sizeof e->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Only plain locals here: libpng reports a failure by longjmp back into this frame.
bool encode(FILE* f, int width, int height, const uint8_t* rgba, PngError& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    if (!png) {
        std::snprintf(error.message, sizeof error.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, kCompressionLevel);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + stride * static_cast<size_t>(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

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
    PngError error;
    bool ok = encode(f, width, height, rgba.data(), error);
    if (!ok) log(LogLevel::Error, "png \"%s\": %s", path.c_str(), error.message);
    // A full disk can show up only when the buffered bytes go out, so flush and close are
    // checked. No fsync: a capture is remade at will, and what the player keeps (the gallery's
    // copy, the settings) is synced where it is stored.
    if (ok && std::fflush(f) != 0) {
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
