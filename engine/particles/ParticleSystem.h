#pragma once
// A particle system: a node that emits textured, coloured squares as a particle file says.
//
// Sections: creation · control · state · frame
//
// A system emits from the moment it is created (and running) for the file's `duration`, at its
// emission rate, up to `total` particles alive at once. Particles move freely in the space of
// the system's parent: once born they do not follow the system when it moves, so a system that
// follows the finger leaves a trail. Every random choice comes from the platform's seeded
// source, so the same seed gives the same particles.
#include <string>
#include <vector>

#include "engine/particles/ParticleConfig.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

/// One live particle. Positions are in the system's parent's space.
struct Particle {
    Vec2 position;
    Vec2 velocity;       // units per second
    double age = 0;      // seconds since birth (double: summed over many frames)
    float life = 1;      // seconds it lives
    float startSize = 0, endSize = 0;
    Color4F startColor, endColor;
};

class ParticleSystem : public Node {
public:
    // ---- creation ---------------------------------------------------------------------------
    /// A system from a particle file (through the search paths). Never null: a file that cannot
    /// be read gives an inert system (no particles) and getError() says why.
    static ParticleSystem* create(const std::string& file);
    /// A system from a configuration already in memory.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    using Node::init;
    bool init(const std::string& file);
    bool init(const ParticleConfig& config);

    // ---- control ----------------------------------------------------------------------------
    /// Clear every live particle and start emitting again from the beginning (a burst).
    void resetSystem();
    /// End emission; live particles finish their lives.
    void stopSystem();

    // ---- state ------------------------------------------------------------------------------
    /// True while the system emits.
    bool isActive() const { return active_; }
    /// How often emission has started from the beginning (creation and every resetSystem).
    unsigned getStartCount() const { return starts_; }
    /// The particle file it came from ("" when made from a configuration in memory).
    const std::string& getFile() const { return file_; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    const ParticleConfig& getConfig() const { return config_; }
    /// Why the file could not be used ("" when it could).
    const std::string& getError() const { return error_; }
    Texture2D* getTexture() const { return texture_.get(); }

    // ---- frame ------------------------------------------------------------------------------
    /// Age, move and retire particles, then emit; runs every frame while the node runs.
    void update(double dt) override;
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) override;
    void collectTextures(std::vector<Texture2D*>& out) const override {
        if (texture_) out.push_back(texture_.get());
    }
    bool changesEveryFrame() const override { return true; }

    ParticleSystem();

private:
    void emitOne();

    ParticleConfig config_;
    std::string error_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;  // kept between frames to draw without allocating
    bool active_ = true;
    double elapsed_ = 0;    // seconds of emission since the last reset
    long long emitted_ = 0; // particles due since the last reset (born or dropped at the cap)
    unsigned starts_ = 0;
    std::string file_;
};

}  // namespace eng
