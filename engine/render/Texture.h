#pragma once
// Textures and the texture cache.
//
// A texture knows its size from the PNG header as soon as it is loaded; its pixels are
// decoded the first time something asks for them (the first draw), so building a scene with
// a hundred sprites reads a hundred headers, not a hundred images. A scene about to run has
// its textures decoded together (TextureCache::decodeAll, on several threads) and uploaded
// before its first frame, so no frame of a scene change pays for them. Once a renderer holds
// its own copy, the texture lets go of its pixels; a file's pixels come back from the file if
// asked for again (a second renderer).
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {

class Texture2D : public Ref {
public:
    /// A texture for the PNG at `fullPath`; null (and an error logged) when it is not a readable
    /// PNG or is larger than maxTextureSide() either way (told from its header, before decoding).
    static Texture2D* createWithFile(const std::string& fullPath);
    /// A texture over RGBA pixels already in memory (row-major, top row first).
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    bool init(const std::string& fullPath);
    bool init(int width, int height, std::vector<uint8_t> rgba);

    /// Size in pixels (1 pixel = 1 design unit at content scale 1).
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& getPath() const { return path_; }
    /// The decoded RGBA pixels (decoded on first call); empty when decoding failed.
    const std::vector<uint8_t>& getPixels();
    /// Decode now if not yet done; safe on any thread for distinct textures. False when it failed.
    bool decode();
    /// Set aside (not touch) the memory decode() will fill, from the calling thread's heap, so
    /// a helper thread decoding it later leaves nothing in an allocator arena of its own.
    void reservePixels();
    bool isDecoded() const { return decoded_; }
    /// Take pixels decoded elsewhere (a background decoder read this texture's file): as if
    /// decode() had run. Ignored when already decoded or when the size does not match.
    void setDecodedPixels(int width, int height, std::vector<uint8_t> rgba);
    /// True once decoded when every pixel has alpha 255: drawn at full opacity it needs no blending.
    bool isOpaque() const { return opaque_; }
    /// Free our copy of the pixels (a renderer has its own); a file texture decodes again when
    /// asked. Pixels given in memory have no file to come back from and are kept.
    void releasePixels();
    /// A file texture's decoded pixels handed over (decoded first if need be) for a renderer to
    /// rewrite while uploading them; the texture is then as after releasePixels(). Empty for
    /// pixels given in memory (they stay: read them with getPixels()) and when decoding failed.
    std::vector<uint8_t> takePixels();
    /// Bytes of decoded pixels this texture holds now (width x height x 4, or 0 once released).
    size_t getHeldPixelBytes() const { return pixels_.size(); }
    /// Bytes its pixels take decoded: width x height x 4.
    size_t getDecodedBytes() const { return static_cast<size_t>(width_) * height_ * 4; }

    /// A backend's own object for this texture (an SDL texture), with the function that frees it.
    void* getBackendHandle() const { return backendHandle_; }
    void setBackendHandle(void* handle, std::function<void(void*)> release);

    ~Texture2D() override;

private:
    std::string path_;
    int width_ = 0, height_ = 0;
    bool decoded_ = false;
    bool opaque_ = false;
    bool released_ = false;
    std::vector<uint8_t> pixels_;
    void* backendHandle_ = nullptr;
    std::function<void(void*)> releaseHandle_;
};

/// The largest side, in pixels, of any image the engine decodes: a small file can unpack to
/// gigabytes (16384 x 16384 is 1 GiB of pixels), and no image of the game comes near it.
inline constexpr int kMaxImageSide = 4096;
/// The largest side a texture may have now: kMaxImageSide, or the attached renderer's own
/// limit when that is smaller.
int maxTextureSide();

/// Reads the width and height from a PNG file's header; false when it is not a PNG.
bool readPngSize(const std::string& fullPath, int& width, int& height);
/// Decodes a PNG into RGBA, top row first; false (and an error logged) on failure, and for an
/// image larger than kMaxImageSide either way (refused before its pixels are allocated).
bool decodePng(const std::string& fullPath, int& width, int& height, std::vector<uint8_t>& rgba);
/// True when every pixel of RGBA `rgba` has alpha 255 (false for no pixels).
bool allOpaque(const std::vector<uint8_t>& rgba);
/// Decode those of `textures` not yet decoded nor uploaded (each once) on `threads` threads,
/// handing each to `ready` on the calling thread as soon as it is decoded.
void decodeTextures(std::vector<Texture2D*> textures, int threads, const std::function<void(Texture2D*)>& ready);

class TextureCache {
public:
    /// The texture for a file name (resolved through the search paths), loaded once; null when missing.
    Texture2D* addImage(const std::string& file);
    /// The cached texture for a file name, or null.
    Texture2D* getTextureForKey(const std::string& file) const;
    /// Where a file name was just found (by fullPathForFilename): addImage of that name does not
    /// look it up again until the cache is emptied.
    void rememberPath(const std::string& file, const std::string& full);
    /// Drop every entry (a scene about to be built calls it); textures that sprites still hold
    /// stay alive. An image the next scene asks for again comes back without decoding, until
    /// purgeRetired() lets the rest go.
    void removeAllTextures();
    /// Release the textures dropped by removeAllTextures that nothing asked for again.
    void purgeRetired();
    /// Decode every cached texture not yet decoded on `threads` threads, handing each to
    /// `ready` on the calling thread as soon as it is decoded (so it can be uploaded and its
    /// pixels freed while the others decode).
    void decodeAll(int threads, const std::function<void(Texture2D*)>& ready);
    /// Every cached texture (not the retired ones).
    std::vector<Texture2D*> textures() const;
    size_t size() const { return textures_.size(); }
    /// Keep `texture` (a file texture) for addImage of its file until releasePreloaded(),
    /// through removeAllTextures() and purgeRetired(): images loaded ahead for a scene whose
    /// parts ask for them only as it enters, after the cache has let go of what it had not
    /// yet asked for.
    void holdPreloaded(Texture2D* texture);
    /// Let go of the textures held by holdPreloaded (those in use stay, with their users).
    void releasePreloaded();
    /// The textures holdPreloaded holds now.
    std::vector<Texture2D*> preloadedTextures() const;
    ~TextureCache() {
        removeAllTextures();
        purgeRetired();
        releasePreloaded();
    }

private:
    std::unordered_map<std::string, Texture2D*> textures_;  // retained, keyed by full path
    std::unordered_map<std::string, Texture2D*> retired_;   // retained, until purgeRetired()
    std::unordered_map<std::string, Texture2D*> preloaded_;  // retained, until releasePreloaded()
    std::unordered_map<std::string, std::string> resolved_;  // file name -> full path
};

}  // namespace eng
