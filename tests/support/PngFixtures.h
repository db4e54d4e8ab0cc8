#pragma once
// PNG files made on the spot for tests of damaged and oversized images: a valid image of any
// size that stays small on disk (one bit a pixel, every pixel black), and a file cut short.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace salon_test {

/// Write a valid black `width` x `height` PNG, a row at a time (no image-sized buffer):
/// 16384 x 16384 takes about 40 KB on disk and would unpack to 1 GiB of RGBA.
inline bool writeBlankPng(const std::string& path, unsigned width, unsigned height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_write_info(png, info);
        std::vector<png_byte> row((width + 7) / 8, 0);
        for (unsigned y = 0; y < height; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
}

/// Copy the first `keep` bytes of `from` to `to`: a file whose header is whole and whose image
/// data stops partway, as a copy cut short leaves it.
inline bool writeCutShortCopy(const std::string& from, const std::string& to, std::uintmax_t keep) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> bytes(keep);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(keep))) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(keep));
    return static_cast<bool>(out);
}

}  // namespace salon_test
