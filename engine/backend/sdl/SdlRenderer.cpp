#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "engine/backend/sdl/SdlPixels.h"
#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/base/FreedMemory.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"

namespace eng {

// Shared by a renderer and the texture handles it hands out: SDL_DestroyRenderer frees the
// renderer's textures, so a handle released afterwards must not free its own again.
struct SdlRendererLife {
    bool alive = true;
};

// SDL's copy of one texture, as the texture holds it.
struct SdlTextureHandle {
    std::shared_ptr<SdlRendererLife> owner;
    SDL_Texture* texture = nullptr;  // null: the pixels could not be decoded or uploaded
    // An upload in bands: the image's pixels until its last row is in SDL's copy.
    std::vector<uint8_t> pending;
    int rowsUploaded = 0;
};

namespace {

constexpr int kMaxOutputSide = 16384;
// A quad whose corners stray less than this many pixels from axis-aligned is drawn as a copy.
constexpr float kAxisTolerancePx = 0.01f;
// Columns of a transform this close to perpendicular (cosine of their angle) count as unsheared.
constexpr float kShearTolerance = 1e-3f;
// SDL 2.26's software renderer crashes filling a textured triangle once its area in pixels
// times the texture's longer side passes about 2^28 (a turned full-screen image does).
// Triangles above half that are cut into four, up to kMaxSplits times.
constexpr double kMaxTriangleLoad = 134217728.0;
constexpr int kMaxSplits = 6;



void releaseHandle(void* p) {
    auto* h = static_cast<SdlTextureHandle*>(p);
    if (h->texture && h->owner->alive) SDL_DestroyTexture(h->texture);
    delete h;
}

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

bool isAxisAligned(const AffineTransform& m, const Size& size) {
    return std::fabs(m.b) * size.width + std::fabs(m.c) * size.height < kAxisTolerancePx;
}

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// ---- creation -------------------------------------------------------------------------------
std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    ENG_FAIL_IF(width <= 0 || height <= 0 || width > kMaxOutputSide || height > kMaxOutputSide, nullptr,
                "headless renderer: bad size %d x %d", width, height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ENG_FAIL_IF(!surface, nullptr, "headless renderer: %s", SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log(LogLevel::Error, "headless renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->setUp(renderer, surface);
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    ENG_FAIL_IF(!window, nullptr, "window renderer: no window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ENG_FAIL_IF(!renderer, nullptr, "window renderer: %s", SDL_GetError());
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->setUp(renderer, nullptr);
    return r;
}

void SdlRenderer::setUp(SDL_Renderer* renderer, SDL_Surface* surface) {
    renderer_ = renderer;
    surface_ = surface;
    life_ = std::make_shared<SdlRendererLife>();
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        backendName_ = info.name ? info.name : "";
        if (info.max_texture_width > 0 && info.max_texture_height > 0)
            maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || backendName_ == "software";
        // Measured (bench_render): the software renderer copies fastest, OpenGL batches fastest.
        quadPath_ = software_ ? QuadPath::Copies : QuadPath::Batches;
        // Upload in the renderer's own first format when it has 8-bit alpha: the software
        // renderer blends same-format surfaces on its fast path. A graphics driver takes the
        // decoder's own byte order where it can: llvmpipe stores it as it comes, 0.16 ms for a
        // full-screen image against 1.0 ms for SDL's first format, which it converts, and
        // the pixels need no rewriting of ours either.
        const auto offers = [&info](uint32_t format) {
            return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) !=
                   info.texture_formats + info.num_texture_formats;
        };
        if (surface) textureFormat_ = surface->format->format;
        else if (!software_ && offers(SDL_PIXELFORMAT_RGBA32)) textureFormat_ = SDL_PIXELFORMAT_RGBA32;
        else if (info.num_texture_formats > 0 && SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[0]) &&
                 SDL_BITSPERPIXEL(info.texture_formats[0]) == 32)
            textureFormat_ = info.texture_formats[0];
    }
    text_ = std::make_unique<SdlTextCache>(renderer);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    if (!software_) warmUpDriver();
}

void SdlRenderer::warmUpDriver() {
    // A graphics driver prepares each combination of drawing state (blending, shading, the
    // surface drawn into, whether a side is a power of two) the first time it is drawn: 5-17 ms
    // each with llvmpipe here, a hitch in whichever frame meets it first (the first fade's
    // cover, the first picture of a scene). Each one the game draws is met here once, a few
    // pixels large, before the first frame clears the window.
    const std::vector<uint32_t> pixels(64, 0x80ffffffu);
    std::vector<SDL_Texture*> images, targets;
    for (const auto& [w, h] : {std::pair{4, 4}, std::pair{3, 5}}) {
        // Images in their format, text in the one SDL makes it in.
        for (const uint32_t format : {textureFormat_, static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888)}) {
            if (SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h)) {
                SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
                images.push_back(t);
            }
            if (format == SDL_PIXELFORMAT_ARGB8888) break;
        }
        if (!SDL_RenderTargetSupported(renderer_)) continue;
        if (SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h))
            targets.push_back(t);
    }
    const SDL_FRect rect{0, 0, 4, 4}, larger{0, 0, 8, 8};
    const SDL_Vertex quad[4] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                {{4, 0}, {255, 255, 255, 255}, {1, 0}},
                                {{4, 4}, {255, 255, 255, 255}, {1, 1}},
                                {{0, 4}, {255, 255, 255, 255}, {0, 1}}};
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    std::vector<SDL_Texture*> surfaces = targets;
    surfaces.push_back(nullptr);  // the window
    for (SDL_Texture* into : surfaces) {
        if (SDL_SetRenderTarget(renderer_, into) != 0) continue;
        for (SDL_BlendMode blend : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD}) {
            for (SDL_Texture* image : images) {
                SDL_SetTextureBlendMode(image, blend);
                for (const uint8_t shade : {uint8_t{255}, uint8_t{128}}) {
                    SDL_SetTextureColorMod(image, shade, shade, shade);
                    SDL_SetTextureAlphaMod(image, shade);
                    SDL_RenderCopyF(renderer_, image, nullptr, &rect);
                    SDL_RenderCopyExF(renderer_, image, nullptr, &rect, 30.0, nullptr, SDL_FLIP_NONE);
                }
                SDL_SetTextureColorMod(image, 255, 255, 255);
                SDL_SetTextureAlphaMod(image, 255);
                SDL_RenderGeometry(renderer_, image, quad, 4, corners, 6);
            }
            SDL_RenderGeometry(renderer_, nullptr, quad, 4, corners, 6);
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 128);
            SDL_RenderFillRectF(renderer_, &rect);
        }
        if (into) continue;
        // The fade's picture over the window, as it is and shaded; the screen, scaled.
        for (SDL_Texture* picture : targets) {
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
            for (const uint8_t shade : {uint8_t{255}, uint8_t{128}}) {
                SDL_SetTextureColorMod(picture, shade, shade, shade);
                SDL_RenderCopyF(renderer_, picture, nullptr, &rect);
            }
            SDL_SetTextureColorMod(picture, 255, 255, 255);
            SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
            SDL_RenderCopyF(renderer_, picture, nullptr, &larger);
        }
    }
    // Drawn now, not at the first frame's present.
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (SDL_Texture* t : images) SDL_DestroyTexture(t);
    for (SDL_Texture* t : targets) SDL_DestroyTexture(t);
}

SdlRenderer::~SdlRenderer() {
    if (Director::getInstance()->getRenderer() == this) Director::getInstance()->setRenderer(nullptr);
    text_.reset();
    if (screen_) SDL_DestroyTexture(screen_);
    freeSnapshot();
    if (life_) life_->alive = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::getOutputWidth() const {
    if (screenW_ > 0) return screenW_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::getOutputHeight() const {
    if (screenH_ > 0) return screenH_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// ---- screen in a window ---------------------------------------------------------------------
bool SdlRenderer::setScreenSize(int width, int height) {
    dropScreenTexture();
    screenW_ = screenH_ = 0;
    viewMapped_ = false;
    if (width == 0 && height == 0) return true;
    ENG_FAIL_IF(surface_ || width <= 0 || height <= 0 || width > kMaxOutputSide || height > kMaxOutputSide, false,
                "screen in a window: bad size %d x %d", width, height);
    screenW_ = width;
    screenH_ = height;
    shown_ = {0, 0, width, height};
    // Made now, so a screen that cannot be made is reported here, not in the middle of a frame.
    if (!ensureScreenTexture()) {
        screenW_ = screenH_ = 0;
        return false;
    }
    return true;
}

bool SdlRenderer::ensureScreenTexture() {
    if (screen_) return true;
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screenW_, screenH_);
    ENG_FAIL_IF(!screen_, false, "screen in a window: %s", SDL_GetError());
    // Shown larger or smaller than its pixels, the screen is filtered, not blocky; every
    // pixel of it is opaque, so it is presented without blending.
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::dropScreenTexture() {
    if (screen_) SDL_DestroyTexture(screen_);
    screen_ = nullptr;
}

bool SdlRenderer::screenFillsWindow() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w == screenW_ && h == screenH_ && shown_.x == 0 && shown_.y == 0 && shown_.w == screenW_ &&
           shown_.h == screenH_;
}

void SdlRenderer::showScreenAt(const Rect& shown, Color4B band) {
    shown_ = {static_cast<int>(std::lround(shown.origin.x)), static_cast<int>(std::lround(shown.origin.y)),
              static_cast<int>(std::lround(shown.size.width)), static_cast<int>(std::lround(shown.size.height))};
    band_ = band;
}

size_t SdlRenderer::getTextCacheSize() const { return text_->size(); }
size_t SdlRenderer::getTextCacheBytes() const { return text_->bytes(); }

// ---- mapping --------------------------------------------------------------------------------
void SdlRenderer::setDesignSize(Size design) {
    if (design.width <= 0 || design.height <= 0) return;
    design_ = design;
    viewMapped_ = false;
}

void SdlRenderer::matchView(const GLView& view) {
    design_ = view.getDesignResolutionSize();
    scaleX_ = view.getScaleX();
    scaleY_ = view.getScaleY();
    offsetX_ = (view.getFrameSize().width - design_.width * scaleX_) / 2;
    offsetY_ = (view.getFrameSize().height - design_.height * scaleY_) / 2;
    viewMapped_ = true;
}

AffineTransform SdlRenderer::toPixels(const AffineTransform& m) const {
    // view(p) = (sx·x + ox, (H − y)·sy + oy), applied after m.
    return {scaleX_ * m.a,  -scaleY_ * m.b, scaleX_ * m.c, -scaleY_ * m.d,
            scaleX_ * m.tx + offsetX_, (design_.height - m.ty) * scaleY_ + offsetY_};
}

// ---- frames ---------------------------------------------------------------------------------
void SdlRenderer::mapToOutput() {
    if (viewMapped_) return;
    const int w = getOutputWidth(), h = getOutputHeight();
    scaleX_ = static_cast<float>(w) / design_.width;
    scaleY_ = static_cast<float>(h) / design_.height;
    offsetX_ = offsetY_ = 0;
}

void SdlRenderer::beginFrame(Color4B clear) {
    stats_ = {};
    mapToOutput();
    vertices_.clear();
    indices_.clear();
    // A window of the screen's own size is drawn into straight: going through the off-screen
    // screen would cost a full-screen copy every frame for nothing.
    throughScreen_ = screenW_ > 0 && !screenFillsWindow();
    if (!throughScreen_) dropScreenTexture();
    if (throughScreen_ && !ensureScreenTexture()) throughScreen_ = false;
    if (throughScreen_) SDL_SetRenderTarget(renderer_, screen_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    clear_ = clear;
    onlyCleared_ = true;
}

void SdlRenderer::endFrame() {
    flush();
    if (surface_) {
        SDL_RenderFlush(renderer_);  // runs the queued commands into the surface
    } else {
        if (keepNext_) {
            // Presenting loses the back buffer, so a frame wanted for capture is read first.
            const int w = getOutputWidth(), h = getOutputHeight();
            kept_.assign(static_cast<size_t>(w) * h * 4, 0);
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, kept_.data(), w * 4) == 0) {
                keptW_ = w;
                keptH_ = h;
            } else {
                log(LogLevel::Error, "reading the frame: %s", SDL_GetError());
                kept_.clear();
            }
        }
        if (throughScreen_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, band_.r, band_.g, band_.b, band_.a);
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, screen_, nullptr, &shown_);
        }
        SDL_RenderPresent(renderer_);
    }
    keepNext_ = false;
    haveFrame_ = true;
    last_ = stats_;
    text_->endFrame();
}

// ---- snapshot -------------------------------------------------------------------------------
bool SdlRenderer::beginSnapshot(Color4B clear) {
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    const int w = getOutputWidth(), h = getOutputHeight();
    if (snapshot_ && (snapshotW_ != w || snapshotH_ != h)) freeSnapshot();
    if (!snapshot_) {
        snapshot_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        ENG_FAIL_IF(!snapshot_, false, "snapshot: %s", SDL_GetError());
        snapshotW_ = w;
        snapshotH_ = h;
        // It stands for a whole frame, every pixel of it: copied as it is.
        SDL_SetTextureBlendMode(snapshot_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, snapshot_) != 0) {
        log(LogLevel::Error, "snapshot: %s", SDL_GetError());
        freeSnapshot();
        return false;
    }
    snapshotShown_ = true;
    mapToOutput();
    vertices_.clear();
    indices_.clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    return true;
}

void SdlRenderer::endSnapshot() {
    flush();
    SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlRenderer::drawSnapshot() {
    if (!snapshot_ || !snapshotShown_) return;
    onlyCleared_ = false;
    flush();
    SDL_RenderCopy(renderer_, snapshot_, nullptr, nullptr);
    ++stats_.copies;
}

bool SdlRenderer::drawSnapshotCovered(Color4B cover) {
    // A graphics driver draws the darkened picture in one pass, shaded, where a copy and a
    // blended rectangle are two passes over every pixel; SDL's software renderer takes its
    // slow general path for a shaded copy, so it keeps the two.
    if (software_ || !snapshot_ || !snapshotShown_ || cover.r != 0 || cover.g != 0 || cover.b != 0) return false;
    onlyCleared_ = false;
    flush();
    const uint8_t keep = static_cast<uint8_t>(255 - cover.a);
    SDL_SetTextureColorMod(snapshot_, keep, keep, keep);
    SDL_RenderCopy(renderer_, snapshot_, nullptr, nullptr);
    SDL_SetTextureColorMod(snapshot_, 255, 255, 255);
    ++stats_.copies;
    return true;
}

void SdlRenderer::dropSnapshot() {
    snapshotShown_ = false;
    // A graphics driver makes a target texture slowly (about 2 ms a fade on OpenGL here), so
    // one is kept for the next fade; the software renderer's is 2.4 MB of the process's own
    // memory, given back at once.
    if (software_) freeSnapshot();
}

size_t SdlRenderer::snapshotBytes() const {
    return static_cast<size_t>(getOutputWidth()) * static_cast<size_t>(getOutputHeight()) * 4;
}

void SdlRenderer::freeSnapshot() {
    if (snapshot_) SDL_DestroyTexture(snapshot_);
    snapshot_ = nullptr;
    snapshotW_ = snapshotH_ = 0;
    snapshotShown_ = false;
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!surface_) {
        if (kept_.empty()) return false;
        rgba.swap(kept_);
        kept_.clear();
        width = keptW_;
        height = keptH_;
        return true;
    }
    if (!haveFrame_) return false;
    rgba.assign(static_cast<size_t>(surface_->w) * surface_->h * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), surface_->w * 4) != 0) {
        log(LogLevel::Error, "reading the frame: %s", SDL_GetError());
        rgba.clear();
        return false;
    }
    width = surface_->w;
    height = surface_->h;
    return true;
}

// ---- textures -------------------------------------------------------------------------------
SDL_Texture* SdlRenderer::sdlTexture(Texture2D* texture) {
    return uploadRows(texture, std::numeric_limits<size_t>::max())->texture;
}

SdlTextureHandle* SdlRenderer::uploadRows(Texture2D* texture, size_t maxBytes) {
    auto* h = static_cast<SdlTextureHandle*>(texture->getBackendHandle());
    if (h && h->owner == life_) {
        if (!h->pending.empty()) uploadBand(*h, texture, maxBytes);
        return h;
    }

    auto* handle = new SdlTextureHandle{};
    handle->owner = life_;
    const int w = texture->getPixelsWide(), ht = texture->getPixelsHigh();
    const size_t bytes = static_cast<size_t>(w) * ht * 4;
    // A file texture gives its pixels up (they come back from the file if asked for again), so
    // they are put in the texture's order where they lie; pixels given in memory are kept as
    // they are and converted into a scratch buffer.
    // SDL's copy lives as long as the texture and pixels decoded here only until it is made:
    // freed, neither may leave a hole in the heap. A graphics driver's copy is its own: taken
    // from the heap, where the last scene's left room (fresh pages from the system would cost
    // it a page fault every 4 KB of the upload: a frame's worth for a large image on OpenGL).
    std::optional<SeparateLargeBlocks> separate;
    if (software_) separate.emplace();
    std::vector<uint8_t> own = texture->takePixels();
    const std::vector<uint8_t>& rgba = own.empty() ? texture->getPixels() : own;
    if (rgba.size() != bytes || rgba.empty()) {
        log(LogLevel::Error, "texture \"%s\": no pixels to draw", texture->getPath().c_str());
    } else if (SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, w, ht)) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        handle->texture = t;
        if (!own.empty() && maxBytes < bytes) {
            // Its own pixels, more than asked for now: in bands, the rest in later calls.
            handle->pending = std::move(own);
            texture->setBackendHandle(handle, releaseHandle);
            uploadBand(*handle, texture, maxBytes);
            return handle;
        }
        const void* upload = rgba.data();
        std::unique_ptr<uint8_t[]> scratch;  // not zero-filled: every byte is written
        bool converted = textureFormat_ == SDL_PIXELFORMAT_RGBA32 ||
                         (!own.empty() && rgbaToFormatInPlace(own.data(), own.size() / 4, textureFormat_));
        if (!converted) {
            scratch.reset(new uint8_t[bytes]);
            converted = SDL_ConvertPixels(w, ht, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, textureFormat_,
                                          scratch.get(), w * 4) == 0;
            upload = scratch.get();
        }
        if (converted && SDL_UpdateTexture(t, nullptr, upload, w * 4) == 0) {
            ++stats_.uploads;
            texture->releasePixels();  // SDL holds its own copy now
        } else {
            log(LogLevel::Error, "texture \"%s\": %s", texture->getPath().c_str(), SDL_GetError());
            SDL_DestroyTexture(t);
            handle->texture = nullptr;
        }
    } else {
        log(LogLevel::Error, "texture \"%s\" (%d x %d): %s", texture->getPath().c_str(), w, ht, SDL_GetError());
    }
    // A failed upload is remembered too, so it is reported once and not retried every frame.
    texture->setBackendHandle(handle, releaseHandle);
    return handle;
}

void SdlRenderer::uploadBand(SdlTextureHandle& h, Texture2D* texture, size_t maxBytes) {
    const int w = texture->getPixelsWide(), ht = texture->getPixelsHigh();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const int rows = static_cast<int>(std::clamp<size_t>(maxBytes / rowBytes, 1, ht - h.rowsUploaded));
    uint8_t* band = h.pending.data() + h.rowsUploaded * rowBytes;
    std::unique_ptr<uint8_t[]> scratch;  // a format the pixels cannot be rewritten into in place
    const void* upload = band;
    bool converted = textureFormat_ == SDL_PIXELFORMAT_RGBA32 ||
                     rgbaToFormatInPlace(band, static_cast<size_t>(w) * rows, textureFormat_);
    if (!converted) {
        scratch.reset(new uint8_t[rowBytes * rows]);
        converted = SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, band, static_cast<int>(rowBytes),
                                      textureFormat_, scratch.get(), static_cast<int>(rowBytes)) == 0;
        upload = scratch.get();
    }
    const SDL_Rect rect{0, h.rowsUploaded, w, rows};
    if (!converted || SDL_UpdateTexture(h.texture, &rect, upload, static_cast<int>(rowBytes)) != 0) {
        log(LogLevel::Error, "texture \"%s\": %s", texture->getPath().c_str(), SDL_GetError());
        SDL_DestroyTexture(h.texture);
        h.texture = nullptr;
        h.pending = {};
        return;
    }
    h.rowsUploaded += rows;
    if (h.rowsUploaded < ht) return;
    h.pending = {};
    ++stats_.uploads;
}

// ---- drawing --------------------------------------------------------------------------------
void SdlRenderer::drawTexture(Texture2D* texture, const Rect& uv, const Size& size, const AffineTransform& toWorld,
                              Color4B tint, BlendMode blend) {
    if (!texture || (tint.a == 0 && blend != BlendMode::Opaque)) return;
    if (size.width == 0 || size.height == 0) return;
    onlyCleared_ = false;
    SDL_Texture* t = sdlTexture(texture);
    if (!t) return;
    // Blending an opaque image at full opacity gives its own pixels: copied without blending it
    // is the same picture at a fraction of the cost (a full-screen background about 8x cheaper
    // in software). Triangles keep the blend mode, so such a quad still joins an open batch.
    const bool unblended = blend == BlendMode::Alpha && tint.a == 255 && texture->isOpaque() && !opaqueAsBlended_;
    drawQuad(t, texture->getPixelsWide(), texture->getPixelsHigh(), uv, size, toPixels(toWorld), tint, toSdl(blend),
             unblended);
}

void SdlRenderer::prepareTexture(Texture2D* texture) {
    if (texture) sdlTexture(texture);
}

size_t SdlRenderer::prepareTextureRows(Texture2D* texture, size_t maxBytes) {
    if (!texture) return 0;
    // SDL's software renderer copies a large image in well under a frame's share, and bands
    // would keep its decoded pixels beside SDL's copy (and the next image's) for frames: whole.
    if (software_) maxBytes = std::numeric_limits<size_t>::max();
    const SdlTextureHandle* h = uploadRows(texture, std::max<size_t>(maxBytes, 1));
    if (h->pending.empty()) return 0;
    return h->pending.size() - static_cast<size_t>(h->rowsUploaded) * texture->getPixelsWide() * 4;
}

void SdlRenderer::drawQuad(SDL_Texture* texture, int texW, int texH, const Rect& uv, const Size& size,
                           const AffineTransform& m, Color4B tint, SDL_BlendMode blend, bool unblendedCopy) {
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    // A quad that can join the open batch of its texture does: one more quad in a batch is
    // cheaper than ending the batch for a call of its own.
    const bool joinsBatch = !vertices_.empty() && batchTexture_ == texture && batchBlend_ == blend;
    if (!joinsBatch && (white || quadPath_ == QuadPath::Copies) &&
        copyQuad(texture, texW, texH, uv, size, m, tint, blend, unblendedCopy))
        return;
    queueTriangles(texture, blend);
    const SDL_Color c = toSdl(tint);
    const float u0 = uv.origin.x, u1 = uv.origin.x + uv.size.width;
    const float vTop = uv.origin.y, vBottom = uv.origin.y + uv.size.height;
    const float w = size.width, h = size.height;
    const SDL_Vertex quad[4] = {{{m.c * h + m.tx, m.d * h + m.ty}, c, {u0, vTop}},
                                {{m.a * w + m.c * h + m.tx, m.b * w + m.d * h + m.ty}, c, {u1, vTop}},
                                {{m.a * w + m.tx, m.b * w + m.ty}, c, {u1, vBottom}},
                                {{m.tx, m.ty}, c, {u0, vBottom}}};
    const double area = std::fabs(static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c) * w * h / 2;
    pushQuad(quad, texture ? area * std::max(texW, texH) : 0, 0);
    ++stats_.geometryQuads;
}

namespace {
SDL_Vertex midpoint(const SDL_Vertex& p, const SDL_Vertex& q) {
    auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2},
            {avg(p.color.r, q.color.r), avg(p.color.g, q.color.g), avg(p.color.b, q.color.b), avg(p.color.a, q.color.a)},
            {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2}};
}
}  // namespace

void SdlRenderer::pushQuad(const SDL_Vertex q[4], double load, int depth) {
    if (software_ && load > kMaxTriangleLoad && depth < kMaxSplits) {
        const SDL_Vertex top = midpoint(q[0], q[1]), right = midpoint(q[1], q[2]), bottom = midpoint(q[2], q[3]),
                         left = midpoint(q[3], q[0]), middle = midpoint(top, bottom);
        const SDL_Vertex parts[4][4] = {{q[0], top, middle, left}, {top, q[1], right, middle},
                                        {middle, right, q[2], bottom}, {left, middle, bottom, q[3]}};
        for (const auto& part : parts) pushQuad(part, load / 4, depth + 1);
        return;
    }
    // From the image's top-left corner round, split along the diagonal from top-left to
    // bottom-right. SDL's software renderer recognises such a pair of triangles as one image
    // and copies it, turned, far faster than it fills triangles; split along the other
    // diagonal it fills them slowly, and a quarter-turned quad comes out mirrored.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), q, q + 4);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void SdlRenderer::pushTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, double load, int depth) {
    if (software_ && load > kMaxTriangleLoad && depth < kMaxSplits) {
        const SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        pushTriangle(a, ab, ca, load / 4, depth + 1);
        pushTriangle(ab, b, bc, load / 4, depth + 1);
        pushTriangle(ca, bc, c, load / 4, depth + 1);
        pushTriangle(ab, bc, ca, load / 4, depth + 1);
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

bool SdlRenderer::copyQuad(SDL_Texture* texture, int texW, int texH, const Rect& uv, const Size& size,
                           const AffineTransform& m, Color4B tint, SDL_BlendMode blend, bool unblended) {
    const float w = size.width, h = size.height;
    const float lenX = std::hypot(m.a, m.b), lenY = std::hypot(m.c, m.d);
    // A copy can turn, stretch and mirror an image but not shear it.
    if (std::fabs(m.a * m.c + m.b * m.d) > kShearTolerance * lenX * lenY) return false;
    const float u0 = std::min(uv.origin.x, uv.origin.x + uv.size.width);
    const float v0 = std::min(uv.origin.y, uv.origin.y + uv.size.height);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * texW)), static_cast<int>(std::lround(v0 * texH)),
                       static_cast<int>(std::lround(std::fabs(uv.size.width) * texW)),
                       static_cast<int>(std::lround(std::fabs(uv.size.height) * texH))};
    if (src.w <= 0 || src.h <= 0 || lenX * w < kAxisTolerancePx || lenY * h < kAxisTolerancePx) return true;

    bool mirrorX = uv.size.width < 0, mirrorY = uv.size.height < 0;
    double angle = 0;
    SDL_FRect dst;
    if (isAxisAligned(m, size)) {
        // Node (0, 0) lands on (tx, ty) and (w, h) on (x1, y1); y normally runs upwards on
        // screen, so y1 < ty keeps the image's top row at the top.
        const float x1 = m.a * w + m.tx, y1 = m.d * h + m.ty;
        mirrorX ^= x1 < m.tx;
        mirrorY ^= y1 > m.ty;
        dst = {std::min(m.tx, x1), std::min(m.ty, y1), std::fabs(x1 - m.tx), std::fabs(y1 - m.ty)};
    } else {
        // The image's x axis turns to the first column; its rows run down the second column
        // reversed, unless the transform mirrors (a positive determinant with y pointing down).
        angle = std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846;
        mirrorY ^= m.a * m.d - m.b * m.c > 0;
        const float cx = m.a * w / 2 + m.c * h / 2 + m.tx, cy = m.b * w / 2 + m.d * h / 2 + m.ty;
        dst = {cx - lenX * w / 2, cy - lenY * h / 2, lenX * w, lenY * h};
    }
    // SDL's software renderer turns or mirrors an unblended copy on a slow path (measured: a
    // turned opaque image costs 4x more unblended than blended), so there only upright copies
    // go without blending.
    const bool upright = angle == 0 && !mirrorX && !mirrorY;
    if (unblended && (upright || !software_)) blend = SDL_BLENDMODE_NONE;
    flush();
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (upright) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    ++stats_.copies;
    if (blend == SDL_BLENDMODE_NONE) ++stats_.unblendedCopies;
    return true;
}

void SdlRenderer::drawSolidRect(const Size& size, const AffineTransform& toWorld, Color4B color) {
    if (color.a == 0 || size.width == 0 || size.height == 0) return;
    const AffineTransform m = toPixels(toWorld);
    if (isAxisAligned(m, size)) {
        const float x0 = m.tx, y0 = m.ty, x1 = m.a * size.width + m.tx, y1 = m.d * size.height + m.ty;
        const SDL_FRect r{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
        flush();
        // An opaque fill needs no blending, which the software renderer does far faster. A
        // translucent black one (a fade's cover, a dim) only scales what is under it by
        // 1 - alpha: the same pixels as a multiplying fill, which the software renderer does
        // in about three quarters of the time (1.2 ms against 0.9 ms for the whole screen).
        const bool darkens = color.a < 255 && color.r == 0 && color.g == 0 && color.b == 0;
        if (darkens && software_ && onlyCleared_ && r.x <= 0 && r.y <= 0 && r.x + r.w >= getOutputWidth() &&
            r.y + r.h >= getOutputHeight()) {
            // Over nothing but the clear colour (a fade out of a scene that draws nothing) the
            // darkened frame is one colour: cleared to it, as the software renderer's
            // multiplying fill would leave every pixel, channel * kept / 255 rounded down.
            const unsigned kept = 255u - color.a;
            const auto mul = [kept](uint8_t v) { return static_cast<uint8_t>(v * kept / 255u); };
            clear_ = {mul(clear_.r), mul(clear_.g), mul(clear_.b), clear_.a};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
            SDL_RenderClear(renderer_);
            ++stats_.clears;
            return;
        }
        onlyCleared_ = false;
        if (darkens) {
            const Uint8 kept = static_cast<Uint8>(255 - color.a);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
            SDL_SetRenderDrawColor(renderer_, kept, kept, kept, 255);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        }
        SDL_RenderFillRectF(renderer_, &r);
        ++stats_.rects;
        return;
    }
    onlyCleared_ = false;
    queueTriangles(nullptr, SDL_BLENDMODE_BLEND);
    const int base = static_cast<int>(vertices_.size());
    const SDL_Color c = toSdl(color);
    const float w = size.width, h = size.height;
    vertices_.push_back({{m.c * h + m.tx, m.d * h + m.ty}, c, {0, 0}});
    vertices_.push_back({{m.a * w + m.c * h + m.tx, m.b * w + m.d * h + m.ty}, c, {0, 0}});
    vertices_.push_back({{m.a * w + m.tx, m.b * w + m.ty}, c, {0, 0}});
    vertices_.push_back({{m.tx, m.ty}, c, {0, 0}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++stats_.geometryQuads;
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, size_t count, BlendMode blend) {
    if (!vertices || count < 3) return;
    onlyCleared_ = false;
    if (count % 3 != 0) {
        log(LogLevel::Warning, "drawTriangles: %zu vertices is not a whole number of triangles", count);
        count -= count % 3;
    }
    SDL_Texture* t = nullptr;
    if (texture && !(t = sdlTexture(texture))) return;
    queueTriangles(t, toSdl(blend));
    const AffineTransform m = toPixels(AffineTransform::identity());
    const int side = t ? std::max(texture->getPixelsWide(), texture->getPixelsHigh()) : 0;
    auto toPixel = [&](const Vertex& in) {
        return SDL_Vertex{{m.a * in.position.x + m.tx, m.d * in.position.y + m.ty}, toSdl(in.color), {in.uv.x, in.uv.y}};
    };
    auto area = [](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        const double ux = b.position.x - a.position.x, uy = b.position.y - a.position.y;
        const double wx = c.position.x - a.position.x, wy = c.position.y - a.position.y;
        return std::fabs(ux * wy - wx * uy) / 2;
    };
    auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (size_t i = 0; i + 2 < count;) {
        const SDL_Vertex a = toPixel(vertices[i]), b = toPixel(vertices[i + 1]), c = toPixel(vertices[i + 2]);
        if (i + 5 < count) {
            // Two triangles (a, b, c), (a, c, d) are a quad (particles are drawn so): its four
            // corners with shared indices, which SDL's software renderer copies as one image;
            // six separate corners it fills as triangles, at about three times the cost.
            const SDL_Vertex a2 = toPixel(vertices[i + 3]), c2 = toPixel(vertices[i + 4]);
            if (same(a, a2) && same(c, c2)) {
                const SDL_Vertex quad[4] = {a, b, c, toPixel(vertices[i + 5])};
                pushQuad(quad, (area(a, b, c) + area(a, c, quad[3])) * side, 0);
                i += 6;
                continue;
            }
        }
        pushTriangle(a, b, c, area(a, b, c) * side, 0);
        i += 3;
    }
}

void SdlRenderer::drawText(const std::string& text, const std::string& fontFile, float points, const Size& box,
                           const AffineTransform& toWorld, Color4B color, TextAlign align) {
    if (text.empty() || color.a == 0 || !(points > 0)) return;
    onlyCleared_ = false;
    // Glyphs are rasterised for the view's scale only: a label scaled by an action scales
    // the drawn texture instead of opening a font for every size it passes through.
    const float pxPerUnit = scaleY_;
    if (!(pxPerUnit > 0)) return;
    const int pixels = std::max(1, static_cast<int>(std::lround(points * pxPerUnit)));
    const int skip = text_->lineSkip(fontFile, pixels);
    if (skip <= 0) return;
    const bool wraps = box.width > 0 && box.height * pxPerUnit >= 2.0f * skip;
    const int wrapWidth = wraps ? std::max(1, static_cast<int>(std::lround(box.width * pxPerUnit))) : 0;
    const SdlTextCache::Text* t = text_->get(text, fontFile, pixels, wrapWidth, align, color);
    if (!t) return;
    const Size size{t->width / pxPerUnit, t->height / pxPerUnit};
    const float x = align == TextAlign::Left    ? 0
                    : align == TextAlign::Right ? box.width - size.width
                                                : (box.width - size.width) / 2;
    const float y = (box.height - size.height) / 2;
    const AffineTransform at = toWorld.after(AffineTransform::translation(x, y));
    drawQuad(t->texture, t->width, t->height, Rect{0, 0, 1, 1}, size, toPixels(at), {255, 255, 255, color.a},
             SDL_BLENDMODE_BLEND);
}

// ---- batching -------------------------------------------------------------------------------
void SdlRenderer::queueTriangles(SDL_Texture* texture, SDL_BlendMode blend) {
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void SdlRenderer::flush() {
    if (vertices_.empty()) return;
    if (batchTexture_) {
        // Colour comes from the vertices; a copy may have left the texture modulated.
        SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
        SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture_, 255);
    } else SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.geometryCalls;
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
