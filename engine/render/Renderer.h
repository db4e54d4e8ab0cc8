#pragma once
// The drawing interface the scene tree draws through; backends implement it (SDL2 here).
//
// Coordinates handed to a renderer are design-space (640 x 960, origin bottom-left); the
// renderer maps them to its pixels. A frame is beginFrame(), the draw calls in drawing order,
// endFrame(). readPixels() gives the last finished frame (screen capture).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Color.h"

namespace eng {

class Texture2D;

/// One vertex of a triangle list: a design-space position, a texture coordinate (0..1,
/// origin top-left of the image) and a colour.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

enum class TextAlign { Left, Center, Right };

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Start a frame cleared to `clear`.
    virtual void beginFrame(Color4B clear) = 0;
    /// The sub-rectangle `uv` (0..1, origin top-left) of `texture` over the rectangle
    /// (0, 0)..`size` of a node's space, mapped to design space by `toWorld`, tinted by `tint`.
    virtual void drawTexture(Texture2D* texture, const Rect& uv, const Size& size, const AffineTransform& toWorld,
                             Color4B tint, BlendMode blend) = 0;
    /// A solid rectangle (0, 0)..`size` of a node's space.
    virtual void drawSolidRect(const Size& size, const AffineTransform& toWorld, Color4B color) = 0;
    /// Make `texture` ready to draw now (upload it), so the first frame that draws it does not.
    virtual void prepareTexture(Texture2D* texture) { (void)texture; }
    /// Upload up to `maxBytes` more of `texture`'s pixels (a large image over several frames);
    /// the bytes still to upload after it, 0 once it is ready to draw. Drawing it, or
    /// prepareTexture(), finishes the upload.
    virtual size_t prepareTextureRows(Texture2D* texture, size_t maxBytes) {
        (void)maxBytes;
        prepareTexture(texture);
        return 0;
    }
    /// A triangle list in design space (`count` a multiple of 3); `texture` may be null.
    /// Give an image's quad as (top-left, top-right, bottom-right), (top-left, bottom-right,
    /// bottom-left): SDL's software renderer draws that split fast and right, the other slowly
    /// and, turned a quarter, mirrored.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, size_t count, BlendMode blend) = 0;
    /// Text in a box (0, 0)..`box` of a node's space; `fontFile` is a TTF file path, `points` its size.
    virtual void drawText(const std::string& text, const std::string& fontFile, float points, const Size& box,
                          const AffineTransform& toWorld, Color4B color, TextAlign align) = 0;
    /// Finish the frame (present it, or keep it for capture).
    virtual void endFrame() = 0;
    /// Ask that the next finished frame be kept for readPixels(): a window loses its pixels
    /// when it presents them, so it copies them first (costs a read-back; headless keeps them anyway).
    virtual void keepNextFrame() {}
    /// Output pixels per design unit (the smaller of the two axes').
    virtual float pixelsPerUnit() const { return 1; }
    /// True when the images it draws live in this process's own heap (a software renderer),
    /// so handing freed memory back after a scene's images go is worth its cost.
    virtual bool holdsImagesInProcessHeap() const { return true; }
    /// The widest and tallest texture it can hold, in pixels; 0 when it sets no limit of its own.
    virtual int maxTextureSide() const { return 0; }
    /// The last finished frame as RGBA, top row first, in output pixels; false when there is none.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    // A snapshot: one picture of the output's size, drawn once and then shown in later frames
    // in place of what it was drawn from (a fade darkening a scene that is going out).
    /// Between frames: draw what follows, until endSnapshot(), into the snapshot, cleared to
    /// `clear`; false (nothing changes) when the renderer cannot draw into a picture of its own.
    virtual bool beginSnapshot(Color4B clear) {
        (void)clear;
        return false;
    }
    /// Stop drawing into the snapshot.
    virtual void endSnapshot() {}
    /// Within a frame: the snapshot over the whole output, as it was drawn (no blending).
    virtual void drawSnapshot() {}
    /// Within a frame: the snapshot with `cover` blended over it, where the renderer does that
    /// faster than drawSnapshot() and a solid rectangle; false, nothing drawn, where it does not.
    virtual bool drawSnapshotCovered(Color4B cover) {
        (void)cover;
        return false;
    }
    /// Done with the snapshot: drawSnapshot() draws nothing until the next one (the renderer
    /// may keep its storage for that).
    virtual void dropSnapshot() {}
    /// Bytes a snapshot holds (the output's pixels); 0 when it does not say.
    virtual size_t snapshotBytes() const { return 0; }
};

}  // namespace eng
