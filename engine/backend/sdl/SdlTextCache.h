#pragma once
// Fonts and rendered strings for SdlRenderer: one TTF_Font per (file, pixel size) and one
// texture per (string, font, size, wrap width, alignment, colour).
//
// A string not drawn for kTextIdleFrames finished frames is dropped, so a counter that
// changes every frame does not pile up textures. A font that does not open is logged once
// and remembered as missing.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace eng {

class SdlTextCache {
public:
    /// A drawn string: its texture (null when it cannot be drawn) and size in pixels.
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        unsigned long lastUsed = 0;
    };

    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// The texture of `text` in `fontFile` at `pixels` (typical 12..96) and colour `rgb` (alpha
    /// ignored), wrapped at `wrapWidth` pixels when that is > 0. Null when it cannot be drawn.
    const Text* get(const std::string& text, const std::string& fontFile, int pixels, int wrapWidth, TextAlign align,
                    Color4B rgb);
    /// The font's line height in pixels; 0 when the font does not open.
    int lineSkip(const std::string& fontFile, int pixels);
    /// Called once a finished frame: drops strings unused for a while.
    void endFrame();
    size_t size() const { return texts_.size(); }
    /// Bytes of the drawn strings' pixels (width x height x 4 each).
    size_t bytes() const;

private:
    TTF_Font* font(const std::string& fontFile, int pixels);

    SDL_Renderer* renderer_;
    bool ttfReady_ = false;
    unsigned long frame_ = 0;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null: failed to open
    std::unordered_map<std::string, Text> texts_;
};

}  // namespace eng
