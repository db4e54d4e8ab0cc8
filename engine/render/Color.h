#pragma once
// Colours and blend modes.
#include <cstdint>

namespace eng {

/// An opaque RGB colour, 0..255 a channel.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static const Color3B WHITE;
    static const Color3B BLACK;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

/// An RGBA colour, 0..255 a channel (alpha not premultiplied).
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// How a drawn pixel combines with what is already there.
enum class BlendMode { Alpha, Additive, Opaque };

}  // namespace eng
