#pragma once
// The SDL2 renderer: draws the scene tree through an SDL_Renderer.
//
// Sections: creation · mapping · screen in a window · eng::Renderer · statistics
//
// Each sprite goes through the cheapest SDL call that draws it right: a plain copy when its
// quad is axis-aligned and unmodulated (white tint, opacity 255), a flipped copy when it is
// mirrored. A turned or tinted sprite is, on the software renderer, a copy with the texture's
// colour and alpha modulated (SDL_RenderCopyExF: faster there than filling triangles), and on
// an accelerated renderer textured triangles with per-vertex colour, batched into one
// SDL_RenderGeometry call for as long as the texture and blend mode stay the same. A sheared
// quad is always triangles. Colour modulation costs the software renderer about 6x, so
// nothing is modulated that need not be.
//
// An opaque image (Texture2D::isOpaque) drawn with alpha blending at full opacity is copied
// without blending: the same pixels, far cheaper (in software only upright: turned, SDL's
// unblended copy is the slower one).
//
// Textures are uploaded by prepareTexture() (a scene's before its first frame) or on first
// draw, from Texture2D::getPixels(), which the texture then frees; they are kept in the texture's
// backend handle; a handle outliving its renderer is released safely, and a texture drawn by a
// second renderer is uploaded again for that one. Text is drawn with SDL_ttf: one TTF_Font per
// (file, pixel size), one texture per string, dropped when unused for a while.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GLView.h"
#include "engine/render/Renderer.h"

namespace eng {

class SdlTextCache;
struct SdlRendererLife;
struct SdlTextureHandle;

class SdlRenderer : public Renderer {
public:
    // ---- creation ---------------------------------------------------------------------------
    /// A renderer into an off-screen RGBA surface of `width` x `height` pixels with SDL's
    /// software renderer: no window, no video driver, no display. Null (error logged) on failure.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height);
    /// A renderer for a window: accelerated when the system has one, else software (check
    /// getBackendName()). Presents with vsync off. Null (error logged) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// SDL's name for the backend: "software", "opengl", "opengles2", ...
    const std::string& getBackendName() const { return backendName_; }
    bool isHeadless() const { return surface_ != nullptr; }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    /// Output size in pixels.
    int getOutputWidth() const;
    int getOutputHeight() const;

    // ---- mapping ----------------------------------------------------------------------------
    /// Stretch a design space of `design` units (default 640 x 960) over the whole output.
    void setDesignSize(Size design);
    /// Map design space to pixels as `view` does (scale and letterbox offset), for a window
    /// whose output matches the view's frame.
    void matchView(const GLView& view);

    /// How quads that are turned or tinted are drawn: a copy each (RenderCopyExF with the
    /// texture's colour and alpha modulated; the software renderer's default, its fastest), or
    /// batched into RenderGeometry calls (the default of accelerated renderers). Upright white
    /// quads are copies unless they can join an open batch; sheared quads and triangle lists
    /// are always triangles.
    enum class QuadPath { Copies, Batches };
    void setQuadPath(QuadPath path) { quadPath_ = path; }
    QuadPath getQuadPath() const { return quadPath_; }
    /// Draw opaque images blended like any other (for comparing the two ways; off by default).
    void setBlendOpaqueImages(bool on) { opaqueAsBlended_ = on; }

    // ---- screen in a window -----------------------------------------------------------------
    /// Draw each frame into an off-screen screen of `width` x `height` pixels instead of the
    /// window, and present it at the rectangle given by showScreenAt (a phone screen in a desktop
    /// window of any shape). The output size and captures are then the screen's. While the
    /// window's output is the screen's size and the screen is shown over all of it, frames go
    /// straight into the window (no off-screen copy). 0 x 0 draws straight into the window
    /// again. False (error logged) when the screen cannot be made.
    bool setScreenSize(int width, int height);
    /// Where the screen is presented, in the window's output pixels (origin top-left); the rest
    /// of the window is filled with `band`.
    void showScreenAt(const Rect& shown, Color4B band);
    bool hasScreen() const { return screenW_ > 0; }
    /// True when the last frame begun went through the off-screen screen (letterboxed or
    /// scaled); false when it went straight into the window.
    bool drewThroughScreen() const { return throughScreen_; }

    // ---- eng::Renderer ----------------------------------------------------------------------
    void beginFrame(Color4B clear) override;
    void drawTexture(Texture2D* texture, const Rect& uv, const Size& size, const AffineTransform& toWorld, Color4B tint,
                     BlendMode blend) override;
    void drawSolidRect(const Size& size, const AffineTransform& toWorld, Color4B color) override;
    void prepareTexture(Texture2D* texture) override;
    /// An image's own decoded pixels go in by whole rows, at least one a call; pixels given in
    /// memory go in whole.
    size_t prepareTextureRows(Texture2D* texture, size_t maxBytes) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, size_t count, BlendMode blend) override;
    /// Text wraps at the box width when the box is at least two lines tall; otherwise it keeps
    /// to its own lines (newlines break them). The block is aligned across and centred down the box.
    void drawText(const std::string& text, const std::string& fontFile, float points, const Size& box,
                  const AffineTransform& toWorld, Color4B color, TextAlign align) override;
    void endFrame() override;
    void keepNextFrame() override { keepNext_ = true; }
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    /// The snapshot is a target texture of the output's size (the screen's, in a window with
    /// one); false when SDL cannot draw into textures here or the texture cannot be made.
    bool beginSnapshot(Color4B clear) override;
    void endSnapshot() override;
    void drawSnapshot() override;
    /// In one shaded copy on a graphics driver, for a black cover; false on the software renderer.
    bool drawSnapshotCovered(Color4B cover) override;
    void dropSnapshot() override;
    /// The output's pixels at 4 bytes each.
    size_t snapshotBytes() const override;
    /// A snapshot is drawn and not yet dropped.
    bool hasSnapshot() const { return snapshot_ != nullptr && snapshotShown_; }
    /// SDL's maximum texture size (the smaller side); 0 for the software renderer, which has none.
    int maxTextureSide() const override { return maxTextureSide_; }
    /// Only the software renderer's: a graphics driver's are its own.
    bool holdsImagesInProcessHeap() const override { return software_; }
    float pixelsPerUnit() const override { return std::min(scaleX_, scaleY_); }

    // ---- statistics -------------------------------------------------------------------------
    /// What the last finished frame cost in SDL calls.
    struct FrameStats {
        int copies = 0;           ///< SDL_RenderCopyF / SDL_RenderCopyExF calls
        int unblendedCopies = 0;  ///< of those, opaque images copied without blending
        int geometryCalls = 0;    ///< SDL_RenderGeometry calls (each a batch)
        int geometryQuads = 0;    ///< quads drawn as triangles
        int rects = 0;            ///< SDL_RenderFillRectF calls
        int clears = 0;           ///< fills of the whole frame done as clears (a cover over nothing)
        int uploads = 0;          ///< textures created from pixels this frame
    };
    const FrameStats& getLastFrameStats() const { return last_; }
    /// Strings held as textures now.
    size_t getTextCacheSize() const;
    /// Bytes of the cached strings' pixels.
    size_t getTextCacheBytes() const;

private:
    SdlRenderer() = default;
    void setUp(SDL_Renderer* renderer, SDL_Surface* surface);
    /// Have a graphics driver prepare, once, every combination of drawing state the game uses.
    void warmUpDriver();
    /// Map design space over the whole output, unless matchView set the mapping.
    void mapToOutput();
    /// Pixels = view · design: the mapping with the y axis turned downwards.
    AffineTransform toPixels(const AffineTransform& toWorld) const;
    /// SDL's copy of `texture`, made and uploaded whole if it is not yet (null if it cannot be).
    SDL_Texture* sdlTexture(Texture2D* texture);
    /// The handle of SDL's copy of `texture`, made if need be, with up to `maxBytes` more of its
    /// pixels uploaded (whole rows, at least one).
    SdlTextureHandle* uploadRows(Texture2D* texture, size_t maxBytes);
    /// The next band of an upload in bands: up to `maxBytes` of whole rows, at least one.
    void uploadBand(SdlTextureHandle& handle, Texture2D* texture, size_t maxBytes);
    /// `unblendedCopy`: the image is opaque and drawn at full opacity, so a copy needs no blending.
    void drawQuad(SDL_Texture* texture, int texW, int texH, const Rect& uv, const Size& size,
                  const AffineTransform& toPx, Color4B tint, SDL_BlendMode blend, bool unblendedCopy = false);
    /// Draw the quad with one copy call; false when a copy cannot (the quad is sheared).
    bool copyQuad(SDL_Texture* texture, int texW, int texH, const Rect& uv, const Size& size,
                  const AffineTransform& toPx, Color4B tint, SDL_BlendMode blend, bool unblended = false);
    void queueTriangles(SDL_Texture* texture, SDL_BlendMode blend);
    /// Add a quad (top-left, top-right, bottom-right, bottom-left) or a triangle to the batch;
    /// `load` is its triangles' area in pixels times the texture's longer side (0 untextured).
    void pushQuad(const SDL_Vertex quad[4], double load, int depth);
    void pushTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, double load, int depth);
    void flush();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    std::string backendName_;
    bool software_ = false;
    uint32_t textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    std::shared_ptr<SdlRendererLife> life_;
    std::unique_ptr<SdlTextCache> text_;
    Size design_{640, 960};
    float scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
    Color4B clear_{0, 0, 0, 255};  // what the frame was cleared to
    bool onlyCleared_ = false;     // nothing drawn in the frame since (its pixels all clear_)
    bool viewMapped_ = false;
    QuadPath quadPath_ = QuadPath::Copies;
    bool opaqueAsBlended_ = false;

    // The open geometry batch: triangles sharing one texture (or none) and one blend mode.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;

    bool ensureScreenTexture();
    void dropScreenTexture();
    void freeSnapshot();
    bool screenFillsWindow() const;
    SDL_Texture* screen_ = nullptr;  // the off-screen screen of a window, while it is needed
    bool throughScreen_ = false;     // this frame draws into screen_
    int screenW_ = 0, screenH_ = 0;
    int maxTextureSide_ = 0;
    SDL_Rect shown_{0, 0, 0, 0};
    SDL_Texture* snapshot_ = nullptr;  // see beginSnapshot; kept between fades off the software renderer
    int snapshotW_ = 0, snapshotH_ = 0;
    bool snapshotShown_ = false;       // it holds a picture not yet dropped
    Color4B band_{0, 0, 0, 255};

    bool keepNext_ = false;
    std::vector<uint8_t> kept_;
    int keptW_ = 0, keptH_ = 0;
    bool haveFrame_ = false;
    FrameStats stats_, last_;
};

}  // namespace eng
