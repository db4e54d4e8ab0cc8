#pragma once
// A sprite: a node that draws a texture (or a sub-rectangle of one) over its content size.
//
// Sections: creation · texture · drawing
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    // ---- creation ---------------------------------------------------------------------------
    /// A sprite of the image `file` (through the texture cache); null when the file is missing.
    static Sprite* create(const std::string& file);
    /// A sprite of an existing texture (null texture: an empty sprite of size 0).
    static Sprite* createWithTexture(Texture2D* texture);
    /// An empty sprite with no texture.
    static Sprite* create();
    bool init() override;
    bool init(const std::string& file);
    bool init(Texture2D* texture);

    // ---- texture ----------------------------------------------------------------------------
    /// Show another image; the content size follows it. False (texture kept) when missing.
    bool setTexture(const std::string& file);
    /// Show another texture (null clears it); the content size follows it.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    /// The file the texture came from ("" when none).
    const std::string& getFile() const { return file_; }
    /// Show only `rect` of the texture (pixels, origin top-left); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool on) { flipX_ = on; }
    void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    // ---- drawing ----------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) override;
    void collectTextures(std::vector<Texture2D*>& out) const override {
        if (texture_) out.push_back(texture_.get());
    }
    bool drawnArea(Rect& area) const override;
    bool coversDrawnArea(uint8_t displayedOpacity) const override;
    /// The texture's uv rectangle (0..1) for the current texture rect and flips.
    Rect uvRect() const;

    Sprite();

private:
    RefPtr<Texture2D> texture_;
    std::string file_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng
