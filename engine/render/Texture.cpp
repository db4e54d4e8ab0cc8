/*
 * Implements textures that learn their size from the PNG header and decode later, and the cache
 * that owns references to them. A file texture goes from sized to decoded to released, and can be
 * decoded again from its path. The cache moves its references between three maps: current, retired
 * and preloaded; addImage() looks through them in that order before it reads a file.
 * decodeTextures() spreads decoding over helper threads, while the `ready` callback stays on the
 * calling thread.
 */
#include "engine/base/Threads.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/base/FreedMemory.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileLookups.h"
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
    // The renderer's limit is read at this moment; a texture already created is not checked again
    // if another renderer is attached later.
    const int limit = maxTextureSide();
    if (width_ > limit || height_ > limit) {
        log(LogLevel::Error, "texture \"%s\": %d x %d pixels, larger than the %d a side a texture may have",
            fullPath.c_str(), width_, height_, limit);
        return false;
    }
    return true;
}

// Pixels given in memory count as decoded from the start and leave `path_` empty, which is how the
// other methods know that they cannot be read back.
bool Texture2D::init(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    decoded_ = true;
    opaque_ = allOpaque(pixels_);
    return true;
}

bool Texture2D::decode() {
    // `decoded_` stays true once a decode was tried, and `released_` says that its pixels were
    // since given up. Only a first decode or one after a release reads the file; a failed one
    // leaves the pixels empty and returns false here without a second attempt.
    if (decoded_ && !released_) return !pixels_.empty();
    const bool again = decoded_;
    decoded_ = true;
    released_ = false;
    int w = 0, h = 0;
    // The size was fixed from the header at init(), and the file may have changed since. A
    // different size counts as a failure, so `pixels_` never disagrees with `width_` and
    // `height_`.
    if (!decodePng(path_, w, h, pixels_) || w != width_ || h != height_) {
        pixels_.clear();
        return false;
    }
    // Opacity is worked out on the first decode only; it outlives a release, so a repeat decode
    // skips the scan.
    if (!again) opaque_ = allOpaque(pixels_);
    return true;
}

void Texture2D::reservePixels() {
    if ((decoded_ && !released_) || path_.empty()) return;
    pixels_.reserve(getDecodedBytes());
}

void Texture2D::setDecodedPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Pixels arriving after a release are accepted, just as decode() would read them again then.
    if ((decoded_ && !released_) || width != width_ || height != height_ ||
        rgba.size() != static_cast<size_t>(width) * height * 4)
        return;
    const bool again = decoded_;
    decoded_ = true;
    released_ = false;
    pixels_ = std::move(rgba);
    if (!again) opaque_ = allOpaque(pixels_);
}

const std::vector<uint8_t>& Texture2D::getPixels() {
    decode();
    return pixels_;
}

void Texture2D::releasePixels() {
    if (path_.empty() || !decoded_) return;
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    released_ = true;
}

std::vector<uint8_t> Texture2D::takePixels() {
    if (path_.empty()) return {};
    decode();
    std::vector<uint8_t> out;
    out.swap(pixels_);
    released_ = !out.empty();  // a failed decode stays failed: not read again, not reported again
    return out;
}

void Texture2D::setBackendHandle(void* handle, std::function<void(void*)> release) {
    // The old handle is freed with the function it came with, so this must run before either
    // member is replaced.
    if (backendHandle_ && releaseHandle_) releaseHandle_(backendHandle_);
    backendHandle_ = handle;
    releaseHandle_ = std::move(release);
}

Texture2D::~Texture2D() {
    if (backendHandle_ && releaseHandle_) releaseHandle_(backendHandle_);
}

int maxTextureSide() {
    const Renderer* renderer = Director::getInstance()->getRenderer();
    const int own = renderer ? renderer->maxTextureSide() : 0;
    // A renderer that reports 0 has no limit of its own, and one that reports 16384 is still held
    // to 4096.
    return own > 0 ? std::min(own, kMaxImageSide) : kMaxImageSide;
}

bool readPngSize(const std::string& fullPath, int& width, int& height) {
    // Kept by the file lookups while the file stays as it is: a scene's images are sized as
    // it is built, and the decode checks the size again.
    unsigned char header[24];
    // 24 bytes reach just far enough: an 8-byte signature, the first chunk's length (4) and type
    // (4), then width at offset 16 and height at 20.
    if (!FileLookups::shared().readHead(fullPath, sizeof header, header)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
    // PNG stores integers with the high byte first: 00 00 02 80 is 2 * 256 + 128 = 640.
    auto be32 = [](const unsigned char* p) {
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | p[3];
    };
    const uint32_t w = be32(header + 16), h = be32(header + 20);
    // The format's own bounds; what is too large to use is the caller's to say.
    constexpr uint32_t kFormatMax = 0x7fffffff;
    if (w == 0 || h == 0 || w > kFormatMax || h > kFormatMax) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool allOpaque(const std::vector<uint8_t>& rgba) {
    if (rgba.empty()) return false;
    // Alpha is the fourth byte of each pixel, hence indexes 3, 7, 11 and so on.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// The returned pointer is borrowed: the cache holds the reference, so a caller that keeps the
// texture past removeAllTextures() and purgeRetired() must retain it.
Texture2D* TextureCache::addImage(const std::string& file) {
    auto r = resolved_.find(file);
    std::string full = r != resolved_.end() ? r->second : FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) {
        log(LogLevel::Error, "image \"%s\" not found", file.c_str());
        return nullptr;
    }
    if (r == resolved_.end()) resolved_.emplace(file, full);
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    if (auto old = retired_.find(full); old != retired_.end()) {
        Texture2D* tex = old->second;  // keeps the cache's reference
        retired_.erase(old);
        textures_[full] = tex;
        return tex;
    }
    if (auto held = preloaded_.find(full); held != preloaded_.end()) {
        Texture2D* tex = held->second;
        tex->retain();  // the cache's own reference; the hold keeps its own
        textures_[full] = tex;
        return tex;
    }
    Texture2D* tex = Texture2D::createWithFile(full);
    if (!tex) return nullptr;
    tex->retain();
    textures_[full] = tex;
    return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto r = resolved_.find(file);
    // A name that was never resolved is tried as a full path, since that is what the map is keyed
    // by.
    auto it = textures_.find(r != resolved_.end() ? r->second : file);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::rememberPath(const std::string& file, const std::string& full) {
    // emplace() leaves an existing entry alone, so the first path remembered for a name stands
    // until the cache is emptied.
    if (!full.empty()) resolved_.emplace(file, full);
}

// References move to `retired_` without a change of count, so nothing is destroyed here. Resolved
// names are forgotten too, and the next addImage() searches for them afresh.
void TextureCache::removeAllTextures() {
    for (auto& [key, tex] : textures_) {
        auto [slot, fresh] = retired_.emplace(key, tex);
        if (!fresh) tex->release();  // already retired once: one reference is enough
    }
    textures_.clear();
    resolved_.clear();
}

void TextureCache::purgeRetired() {
    for (auto& [key, tex] : retired_) tex->release();
    retired_.clear();
}

void TextureCache::holdPreloaded(Texture2D* texture) {
    // The path is the key, so a texture made from memory cannot be held.
    if (!texture || texture->getPath().empty()) return;
    auto [slot, fresh] = preloaded_.emplace(texture->getPath(), texture);
    // Holding the same path twice keeps the first texture and takes one reference, matching the
    // single release in releasePreloaded().
    if (fresh) texture->retain();
}

void TextureCache::releasePreloaded() {
    for (auto& [key, tex] : preloaded_) tex->release();
    preloaded_.clear();
}

// The pointers are not retained for the caller; they are good only while something else holds the
// textures.
std::vector<Texture2D*> TextureCache::preloadedTextures() const {
    std::vector<Texture2D*> out;
    out.reserve(preloaded_.size());
    for (const auto& [key, tex] : preloaded_) out.push_back(tex);
    return out;
}

std::vector<Texture2D*> TextureCache::textures() const {
    std::vector<Texture2D*> out;
    out.reserve(textures_.size());
    for (const auto& [key, tex] : textures_) out.push_back(tex);
    return out;
}

void TextureCache::decodeAll(int threads, const std::function<void(Texture2D*)>& ready) {
    std::vector<Texture2D*> todo;
    for (const auto& [key, tex] : textures_) todo.push_back(tex);
    decodeTextures(std::move(todo), threads, ready);
}

void decodeTextures(std::vector<Texture2D*> todo, int threads, const std::function<void(Texture2D*)>& ready) {
    // Sorting by address puts duplicates side by side for unique(). No texture may appear twice,
    // because two helpers would then decode into the same object at once.
    std::sort(todo.begin(), todo.end());
    todo.erase(std::unique(todo.begin(), todo.end()), todo.end());
    todo.erase(std::remove_if(todo.begin(), todo.end(),
                              [](const Texture2D* t) { return !t || t->isDecoded() || t->getBackendHandle(); }),
               todo.end());
    if (todo.empty()) return;
    // Largest first, so the threads finish together.
    std::sort(todo.begin(), todo.end(),
              [](const Texture2D* a, const Texture2D* b) { return a->getDecodedBytes() > b->getDecodedBytes(); });
    if (!kThreadsAvailable) {
        for (Texture2D* t : todo) {
            t->decode();
            // `ready` is called whether or not the decode succeeded; a failed texture arrives with
            // empty pixels. The threaded path below does the same.
            ready(t);
        }
        return;
    }
    // The pixels are freed once uploaded: set aside here (the large ones straight from the
    // system, so they go straight back), not in each helper's own allocator arena, where they
    // would stay resident and grow it a little at every scene.
    const SeparateLargeBlocks separate;
    // This must come before the helpers start: the reservation has to be made by this thread, and
    // afterwards the textures belong to the helpers.
    for (Texture2D* t : todo) t->reservePixels();
    std::mutex lock;
    std::condition_variable decodedOne;
    std::vector<Texture2D*> done;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one helper, and a helper stops when its index
        // passes the end. Only the `done` list needs the lock.
        for (size_t i; (i = next++) < todo.size();) {
            todo[i]->decode();
            std::lock_guard<std::mutex> hold(lock);
            done.push_back(todo[i]);
            decodedOne.notify_one();
        }
    };
    // No more helpers than textures, at least one and at most 16: 8 threads for 3 textures gives
    // 3, and a request for 0 gives 1.
    const int helpers = std::clamp(std::min(threads, static_cast<int>(todo.size())), 1, 16);
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(helpers));
    for (int i = 0; i < helpers; ++i) pool.emplace_back(work);
    for (size_t handed = 0; handed < todo.size();) {
        std::vector<Texture2D*> batch;
        {
            std::unique_lock<std::mutex> hold(lock);
            // The predicate is tested before sleeping, so a texture finished before this wait
            // began is not missed.
            decodedOne.wait(hold, [&] { return !done.empty(); });
            // Taking the whole list at once lets `ready` run with the lock released, so a slow
            // upload does not stall the helpers. Counting by batch ends the loop when every
            // texture has been handed over.
            batch.swap(done);
        }
        for (Texture2D* t : batch) ready(t);
        handed += batch.size();
    }
    // The helpers use this function's locals by reference, and destroying a joinable std::thread
    // ends the program, so they are joined before returning.
    for (std::thread& t : pool) t.join();
}

}  // namespace eng
