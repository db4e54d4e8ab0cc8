/*
 * Hands a string, a font and a box to the renderer, with the box either given by the caller or
 * guessed from the text. Which of the two applies is settled in init, so later text changes resize
 * only a guessed box.
 */
#include "engine/scene/Label.h"

#include "engine/services/FileUtils.h"

namespace eng {

namespace {
// Without a measured box, a line of text is taken as this many points wide per character.
constexpr float kGuessedAdvance = 0.55f;
constexpr float kLineHeight = 1.25f;
}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float points, const Size& box,
                            TextAlign align) {
    return createObject<Label>(text, fontFile, points, box, align);
}

bool Label::init(const std::string& text, const std::string& fontFile, float points, const Size& box,
                 TextAlign align) {
    text_ = text;
    font_ = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (font_.empty()) font_ = fontFile;
    points_ = points > 0 ? points : 24;
    align_ = align;
    // Both sides must be positive; a box with only one set counts as none.
    fixedBox_ = box.width > 0 && box.height > 0;
    if (fixedBox_) setContentSize(box);
    else fitBox();
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    if (!fixedBox_) fitBox();
}

// Longest line times line count: "Hi" above "you" at 24 points gives 3 * 24 * 0.55 = 39.6 wide and
// 2 * 24 * 1.25 = 60 high. Empty text still counts as one line.
void Label::fitBox() {
    size_t longest = 0, line = 0, lines = 1;
    for (char ch : text_) {
        if (ch == '\n') { ++lines; line = 0; continue; }
        // Count characters, not UTF-8 continuation bytes.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) longest = std::max(longest, ++line);
    }
    setContentSize({static_cast<float>(longest) * points_ * kGuessedAdvance, static_cast<float>(lines) * points_ * kLineHeight});
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    if (text_.empty() || displayedOpacity == 0) return;
    Color4B c = textColor_;
    // The product is an int, so it cannot overflow: alpha 128 at opacity 128 gives 64.
    c.a = static_cast<uint8_t>(c.a * displayedOpacity / 255);
    renderer.drawText(text_, font_, points_, getContentSize(), toWorld, c, align_);
}

}  // namespace eng
