#include "engine/render/Texture.h"

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace eng {

Texture2D* Texture2D::createWithFile(const std::string& fullPath) { return createObject<Texture2D>(fullPath); }
Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    return createObject<Texture2D>(width, height, std::move(rgba));
}

bool Texture2D::init(const std::string& fullPath) {
    path_ = fullPath;
    if (!readPngSize(fullPath, width_, height_)) {
        log(LogLevel::Error, "texture \"%s\": not a readable PNG", fullPath.c_str());
        return false;
    }
    return true;
}

bool Texture2D::init(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    decoded_ = true;
    return true;
}

const std::vector<uint8_t>& Texture2D::getPixels() {
    if (!decoded_) {
        decoded_ = true;
        int w = 0, h = 0;
        if (!decodePng(path_, w, h, pixels_) || w != width_ || h != height_) pixels_.clear();
    }
    return pixels_;
}

void Texture2D::setBackendHandle(void* handle, std::function<void(void*)> release) {
    if (backendHandle_ && releaseHandle_) releaseHandle_(backendHandle_);
    backendHandle_ = handle;
    releaseHandle_ = std::move(release);
}

Texture2D::~Texture2D() {
    if (backendHandle_ && releaseHandle_) releaseHandle_(backendHandle_);
}

bool readPngSize(const std::string& fullPath, int& width, int& height) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    unsigned char header[24];
    const size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n != sizeof header || std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [](const unsigned char* p) {
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | p[3];
    };
    const uint32_t w = be32(header + 16), h = be32(header + 20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    auto r = resolved_.find(file);
    std::string full = r != resolved_.end() ? r->second : FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) {
        log(LogLevel::Error, "image \"%s\" not found", file.c_str());
        return nullptr;
    }
    resolved_[file] = full;
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    Texture2D* tex = Texture2D::createWithFile(full);
    if (!tex) return nullptr;
    tex->retain();
    textures_[full] = tex;
    return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto r = resolved_.find(file);
    auto it = textures_.find(r != resolved_.end() ? r->second : file);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
    for (auto& [key, tex] : textures_) tex->release();
    textures_.clear();
    resolved_.clear();
}

}  // namespace eng
