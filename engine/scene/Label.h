#pragma once
// A text label drawn with a TrueType font, in a box of its content size.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Label : public Node {
public:
    /// A label of `text` in the font file `fontFile` (resolved through the search paths) at
    /// `points` (typical 24..48). The box is `box` or, when zero, a guess from the text length.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float points,
                                const Size& box = Size{}, TextAlign align = TextAlign::Center);
    using Node::init;
    bool init(const std::string& text, const std::string& fontFile, float points, const Size& box, TextAlign align);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontFile() const { return font_; }
    float getFontSize() const { return points_; }
    void setTextColor(Color4B c) { textColor_ = c; }
    Color4B getTextColor() const { return textColor_; }
    void setAlignment(TextAlign a) { align_ = a; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) override;

    Label();

private:
    void fitBox();

    std::string text_;
    std::string font_;
    float points_ = 24;
    bool fixedBox_ = false;
    TextAlign align_ = TextAlign::Center;
    Color4B textColor_{255, 255, 255, 255};
};

}  // namespace eng
