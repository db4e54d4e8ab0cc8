// Image files come from the resources and, on a phone, from the feed's downloads: any bytes
// must give a texture or a refusal, through the engine's own loader (the header reader, the
// size limit, then the full decode), and never more pixels than the limit allows.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSetup.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace {

// The loader reads files by path: each input is written to one file of this process's own.
const std::string& inputPath() {
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path dir = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        return (dir / ("fuzz_png_" + std::to_string(::getpid()) + ".png")).string();
    }();
    return path;
}

void removeInput() { std::remove(inputPath().c_str()); }

bool writeInput(const uint8_t* data, size_t size) {
    static const bool registered = [] { return std::atexit(removeInput) == 0; }();
    (void)registered;
    FILE* f = std::fopen(inputPath().c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietLog();
    if (!writeInput(data, size)) return 0;
    const std::string& path = inputPath();

    int width = 0, height = 0;
    const bool headerRead = eng::readPngSize(path, width, height);
    if (headerRead && (width <= 0 || height <= 0)) std::abort();

    if (eng::Texture2D* texture = eng::Texture2D::createWithFile(path)) {
        if (!headerRead) std::abort();  // a texture only from a header the reader accepts
        if (width > eng::kMaxImageSide || height > eng::kMaxImageSide) std::abort();  // the limit holds
        if (texture->decode()) {
            const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
            if (texture->getPixels().size() != expected) std::abort();
        }
        texture->releasePixels();
    }

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (eng::decodePng(path, w, h, rgba)) {
        if (w <= 0 || h <= 0 || w > eng::kMaxImageSide || h > eng::kMaxImageSide) std::abort();
        if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) std::abort();
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
