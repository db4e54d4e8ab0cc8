#pragma once
// What a particle file (`*.plist`, docs/formats.md) says about a particle system.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Color.h"

namespace eng {

/// A colour with float channels in 0..1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
    std::string texture;          // image file; "" = plain squares
    BlendMode blend = BlendMode::Alpha;
    int total = 50;               // most particles alive at once
    float emissionRate = -1;      // per second; below 0 = total / life
    float duration = -1;          // seconds of emission after a reset; below 0 = forever
    float life = 1, lifeVariance = 0;              // seconds
    float speed = 100, speedVariance = 0;          // units per second
    float angle = 90, angleVariance = 0;           // degrees counter-clockwise from +x
    Vec2 gravity;                                  // units per second squared
    Vec2 positionVariance;                         // ± units around the system's position
    float startSize = 16, startSizeVariance = 0;   // units
    float endSize = -1, endSizeVariance = 0;       // below 0 = the start size
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};

    /// Particles born per second, with the default applied.
    float rate() const { return emissionRate >= 0 ? emissionRate : (life > 0 ? total / life : 0); }
};

/// The most particles a file may ask for.
inline constexpr int kMaxParticles = 10000;

/// Read a particle file from memory into `out` (defaults for keys it leaves out). False with
/// `error` = "<name>: line N: what" or "<name>: key \"k\": what" when it cannot be used.
/// Warnings (unknown keys) are logged, or go to `warnings` when given.
bool readParticleConfig(const char* data, size_t size, const std::string& name, ParticleConfig& out,
                        std::string& error, std::vector<std::string>* warnings = nullptr);

}  // namespace eng
