#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleFileCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"

namespace eng {

namespace {

/// The shortest life a particle gets when a variance would make it zero or negative.
constexpr float kMinLife = 1.0f / 1000;
constexpr float kDegreesToRadians = 3.14159265358979f / 180;

/// base ± variance, drawn from the seeded source.
float vary(float base, float variance) { return base + variance * Platform::get().randomFloat(-1, 1); }

Color4F varyColor(const Color4F& base, const Color4F& variance) {
    auto channel = [](float b, float v) { return std::clamp(vary(b, v), 0.0f, 1.0f); };
    // Evaluated in a fixed order so the random sequence does not depend on the compiler.
    const float r = channel(base.r, variance.r);
    const float g = channel(base.g, variance.g);
    const float b = channel(base.b, variance.b);
    const float a = channel(base.a, variance.a);
    return {r, g, b, a};
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& file) { return createObject<ParticleSystem>(file); }
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createObject<ParticleSystem>(config);
}

bool ParticleSystem::init(const std::string& file) {
    file_ = file;
    std::vector<uint8_t> bytes;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    ParticleConfig config;
    if (full.empty()) {
        error_ = file + ": particle file not found";
    } else if (!FileUtils::getInstance()->getDataFromFile(full, bytes)) {
        error_ = file + ": cannot read the file";
    } else {
        // Read once while the file stays the same; what the read said is said on every request.
        std::shared_ptr<const ReadParticleFile> read = ParticleFileCache::get().read(full, file, std::move(bytes));
        for (const std::string& warning : read->warnings) log(LogLevel::Warning, "%s", warning.c_str());
        config = read->config;
        error_ = read->error;
    }
    if (!error_.empty()) {
        log(LogLevel::Error, "%s", error_.c_str());
        config.total = 0;  // inert
    }
    init(config);
    return true;
}

bool ParticleSystem::init(const ParticleConfig& config) {
    config_ = config;
    config_.total = std::clamp(config_.total, 0, kMaxParticles);
    if (!config_.texture.empty()) {
        texture_ = Director::getInstance()->getTextureCache()->addImage(config_.texture);
        if (!texture_) {
            const std::string what = "particle texture \"" + config_.texture + "\" not found; drawing squares";
            log(LogLevel::Error, "%s", what.c_str());
            if (error_.empty()) error_ = what;
        }
    }
    particles_.reserve(static_cast<size_t>(config_.total));
    resetSystem();
    return true;
}

// ---- control --------------------------------------------------------------------------------
void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = config_.total > 0;
    elapsed_ = 0;
    emitted_ = 0;
    ++starts_;
}

void ParticleSystem::stopSystem() { active_ = false; }

// ---- frame ----------------------------------------------------------------------------------
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::emitOne() {
    Particle p;
    p.life = std::max(kMinLife, vary(config_.life, config_.lifeVariance));
    const Vec2 offset{vary(0, config_.positionVariance.x), vary(0, config_.positionVariance.y)};
    p.position = getPosition() + offset;
    const float angle = vary(config_.angle, config_.angleVariance) * kDegreesToRadians;
    const float speed = vary(config_.speed, config_.speedVariance);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.startSize = std::max(0.0f, vary(config_.startSize, config_.startSizeVariance));
    p.endSize = config_.endSize < 0 ? p.startSize : std::max(0.0f, vary(config_.endSize, config_.endSizeVariance));
    p.startColor = varyColor(config_.startColor, config_.startColorVariance);
    p.endColor = varyColor(config_.endColor, config_.endColorVariance);
    particles_.push_back(p);
}

void ParticleSystem::update(double dt) {
    const float step = static_cast<float>(dt);
    // Age and move; a particle whose age reaches its life is retired (the order of the rest
    // may change, which is deterministic).
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age + kTimeTolerance >= p.life) {
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += config_.gravity * step;
        p.position += p.velocity * step;
        ++i;
    }

    if (!active_) return;
    const bool forever = config_.duration < 0;
    elapsed_ += dt;
    const double emitting = forever ? elapsed_ : std::min(elapsed_, static_cast<double>(config_.duration));
    // The count due so far, from the elapsed time, so emission never drifts with the frame rate.
    const long long due = static_cast<long long>(std::floor(emitting * config_.rate() + kTimeTolerance));
    // Births beyond the cap are dropped, not saved up for later.
    const long long room = static_cast<long long>(config_.total) - static_cast<long long>(particles_.size());
    for (long long i = std::min(due - emitted_, room); i > 0; --i) emitOne();
    emitted_ = std::max(emitted_, due);
    if (!forever && elapsed_ + kTimeTolerance >= config_.duration) active_ = false;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    if (particles_.empty() || displayedOpacity == 0) return;
    // Particles live in the parent's space: undo this node's own transform.
    const AffineTransform parentToWorld = toWorld.after(getNodeToParentTransform().inverse());
    const float opacity = displayedOpacity / 255.0f;
    vertices_.clear();
    vertices_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const float t = std::clamp(static_cast<float>(p.age / p.life), 0.0f, 1.0f);
        const float half = (p.startSize + (p.endSize - p.startSize) * t) / 2;
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        const Color4B c{toByte(mix(p.startColor.r, p.endColor.r)), toByte(mix(p.startColor.g, p.endColor.g)),
                        toByte(mix(p.startColor.b, p.endColor.b)),
                        toByte(mix(p.startColor.a, p.endColor.a) * opacity)};
        // uv origin is the image's top-left, y grows down; design y grows up.
        const Vertex bl{parentToWorld.apply({p.position.x - half, p.position.y - half}), {0, 1}, c};
        const Vertex br{parentToWorld.apply({p.position.x + half, p.position.y - half}), {1, 1}, c};
        const Vertex tr{parentToWorld.apply({p.position.x + half, p.position.y + half}), {1, 0}, c};
        const Vertex tl{parentToWorld.apply({p.position.x - half, p.position.y + half}), {0, 0}, c};
        // Split along the top-left / bottom-right diagonal: the other split is slower on the
        // software renderer and draws a quarter-turned quad mirrored.
        vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
    }
    renderer.drawTriangles(texture_.get(), vertices_.data(), vertices_.size(), config_.blend);
}

}  // namespace eng
