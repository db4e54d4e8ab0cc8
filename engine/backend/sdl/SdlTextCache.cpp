/*
 * Renders strings with SDL_ttf into textures and keeps them under a key made of everything that
 * changes their pixels. A lookup stamps its entry with the current frame number; endFrame()
 * advances that number and destroys entries whose stamp has grown too old. A string that fails is
 * stored with a null texture, so it is not rendered again while it stays cached. Fonts stay open
 * until the cache is destroyed.
 */
#include "engine/backend/sdl/SdlTextCache.h"

#include <vector>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Finished frames a string may go undrawn before its texture is dropped.
constexpr unsigned long kTextIdleFrames = 120;
// Above this many pixels a font size is refused: it would only make huge glyph caches.
constexpr int kMaxFontPixels = 1024;
}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // TTF_Init counts its callers, so every cache pairs one TTF_Init with one TTF_Quit.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log(LogLevel::Error, "SDL_ttf: %s", TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    // SDL_DestroyRenderer frees a renderer's textures as well, so the cache must be destroyed
    // before its renderer.
    for (auto& [key, text] : texts_)
        if (text.texture) SDL_DestroyTexture(text.texture);
    // Fonts have to be closed while SDL_ttf is still initialised, hence before TTF_Quit.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* SdlTextCache::font(const std::string& fontFile, int pixels) {
    if (!ttfReady_ || pixels <= 0 || pixels > kMaxFontPixels) return nullptr;
    auto key = std::make_pair(fontFile, pixels);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile.c_str(), pixels);
    if (!f) log(LogLevel::Error, "font \"%s\" (%d px): %s", fontFile.c_str(), pixels, TTF_GetError());
    fonts_[key] = f;
    return f;
}

int SdlTextCache::lineSkip(const std::string& fontFile, int pixels) {
    TTF_Font* f = font(fontFile, pixels);
    return f ? TTF_FontLineSkip(f) : 0;
}

const SdlTextCache::Text* SdlTextCache::get(const std::string& text, const std::string& fontFile, int pixels,
                                            int wrapWidth, TextAlign align, Color4B rgb) {
    if (text.empty()) return nullptr;
    // Separators keep the fields apart: size 12 with wrap 34 gives "12,34,", size 123 with wrap 4
    // gives "123,4,". The colour is three raw bytes, which may be zero; the text comes last, so
    // nothing in it can pass for another field.
    std::string key;
    key.reserve(text.size() + fontFile.size() + 32);
    key.append(fontFile).push_back('\0');
    key.append(std::to_string(pixels)).push_back(',');
    key.append(std::to_string(wrapWidth)).push_back(',');
    key.push_back(static_cast<char>('0' + static_cast<int>(align)));
    key.push_back(static_cast<char>(rgb.r));
    key.push_back(static_cast<char>(rgb.g));
    key.push_back(static_cast<char>(rgb.b));
    key.push_back('\0');
    key.append(text);

    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // Failed entries are stamped too, so one asked for every frame stays and is not retried.
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    Text entry;
    entry.lastUsed = frame_;
    if (TTF_Font* f = font(fontFile, pixels)) {
        // Alignment is state of the shared TTF_Font, so it is set before each render.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        const SDL_Color color{rgb.r, rgb.g, rgb.b, 255};
        // Wrapped rendering also breaks at newlines; a wrap width of 0 breaks only there.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), color, static_cast<Uint32>(wrapWidth));
        if (!s) {
            log(LogLevel::Error, "text in \"%s\": %s", fontFile.c_str(), TTF_GetError());
        } else {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
            entry.width = s->w;
            entry.height = s->h;
            SDL_FreeSurface(s);
            if (!entry.texture) log(LogLevel::Error, "text texture: %s", SDL_GetError());
            else SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    auto [pos, added] = texts_.emplace(std::move(key), entry);
    // unordered_map keeps element addresses when it rehashes, so the pointer holds until
    // endFrame() drops the entry or the cache goes.
    return pos->second.texture ? &pos->second : nullptr;
}

size_t SdlTextCache::bytes() const {
    size_t sum = 0;
    for (const auto& [key, t] : texts_) sum += static_cast<size_t>(t.width) * t.height * 4;
    return sum;
}

void SdlTextCache::endFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A string last used in frame 10 survives at 130 (120 apart) and goes at 131.
        if (frame_ - it->second.lastUsed > kTextIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
