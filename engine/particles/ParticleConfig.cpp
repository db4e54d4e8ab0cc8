/*
 * Turns a particle plist into a ParticleConfig in three passes: it warns about unknown keys,
 * copies the known ones with type and magnitude checks, then tests the values that have further
 * limits. Keys the file leaves out keep the defaults set at the start. The first problem ends the
 * reading and supplies the error text; by then the output may already hold values from keys read
 * earlier, so callers should use it only on success.
 */
#include "engine/particles/ParticleConfig.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/particles/PlistReader.h"

namespace eng {

namespace {

/// Numbers beyond this magnitude are refused: no effect needs them and floats lose them.
constexpr double kMaxMagnitude = 1e7;

// Typed access to the top-level dictionary. Each getter returns true for a missing key and leaves
// the output alone, so defaults survive; false means the key is there but unusable. It holds
// references, so the name and the dictionary must outlive it.
class ConfigReader {
public:
    ConfigReader(const std::string& name, const PlistValue& dict) : name_(name), dict_(dict) {}

    bool fail(const std::string& key, const PlistValue& at, const std::string& what) {
        // Keeps the first message only. The constant false lets callers report and leave in one
        // return statement.
        if (error.empty())
            error = formatString("%s: line %d: key \"%s\": %s", name_.c_str(), at.line, key.c_str(), what.c_str());
        return false;
    }

    bool number(const char* key, float& out) {
        const PlistValue* v = dict_.find(key);
        if (!v) return true;
        if (!v->isNumber()) return fail(key, *v, "expected <real> or <integer>");
        if (std::abs(v->number) > kMaxMagnitude) return fail(key, *v, "number out of range");
        out = static_cast<float>(v->number);
        return true;
    }

    bool text(const char* key, std::string& out) {
        const PlistValue* v = dict_.find(key);
        if (!v) return true;
        if (v->type != PlistValue::Type::String) return fail(key, *v, "expected <string>");
        out = v->text;
        return true;
    }

    // Needs exactly n items. A bad item is reported at its own line rather than the array's, and
    // items before it have already been written to out.
    bool numbers(const char* key, float* out, size_t n) {
        const PlistValue* v = dict_.find(key);
        if (!v) return true;
        if (v->type != PlistValue::Type::Array || v->items.size() != n)
            return fail(key, *v, formatString("expected an <array> of %zu numbers", n));
        for (size_t i = 0; i < n; ++i) {
            const PlistValue& item = v->items[i];
            if (!item.isNumber() || std::abs(item.number) > kMaxMagnitude)
                return fail(key, item, "expected a number");
            out[i] = static_cast<float>(item.number);
        }
        return true;
    }

    bool vec2(const char* key, Vec2& out) {
        // Read through a local copy, so a failure at the second number does not leave a
        // half-changed vector.
        float xy[2] = {out.x, out.y};
        if (!numbers(key, xy, 2)) return false;
        out = {xy[0], xy[1]};
        return true;
    }

    bool color(const char* key, Color4F& out) {
        float c[4] = {out.r, out.g, out.b, out.a};
        if (!numbers(key, c, 4)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    std::string error;

private:
    const std::string& name_;
    const PlistValue& dict_;
};

const char* const kKnownKeys[] = {
    "version", "texture", "blend", "total", "emissionRate", "duration", "life", "lifeVariance", "speed",
    "speedVariance", "angle", "angleVariance", "gravity", "positionVariance", "startSize", "startSizeVariance",
    "endSize", "endSizeVariance", "startColor", "startColorVariance", "endColor", "endColorVariance"};

}  // namespace

bool readParticleConfig(const char* data, size_t size, const std::string& name, ParticleConfig& out,
                        std::string& error, std::vector<std::string>* warnings) {
    out = ParticleConfig{};
    PlistValue dict;
    if (!readPlist(data, size, name, dict, error)) return false;

    // Unknown keys never cause a failure. A key newly read below must also be added to kKnownKeys,
    // or files that use it get a warning.
    for (const auto& [key, value] : dict.entries) {
        bool known = false;
        for (const char* k : kKnownKeys) known = known || key == k;
        if (known) continue;
        std::string warning = formatString("%s: line %d: unknown key \"%s\" ignored", name.c_str(), value.line, key.c_str());
        if (warnings) warnings->push_back(std::move(warning));
        else log(LogLevel::Warning, "%s", warning.c_str());
    }

    ConfigReader r(name, dict);
    // Both are read as floats to share number(). Its 1e7 limit is below 2^24 (16777216), so whole
    // numbers arrive exactly. A file without a version counts as version 1.
    float version = 1, total = static_cast<float>(out.total);
    std::string blend = "alpha";
    // The && chain stops at the first unusable key, so with several bad keys the error names the
    // earliest in this order, not in the file's.
    const bool read = r.number("version", version) && r.text("texture", out.texture) && r.text("blend", blend) &&
                      r.number("total", total) && r.number("emissionRate", out.emissionRate) &&
                      r.number("duration", out.duration) && r.number("life", out.life) &&
                      r.number("lifeVariance", out.lifeVariance) && r.number("speed", out.speed) &&
                      r.number("speedVariance", out.speedVariance) && r.number("angle", out.angle) &&
                      r.number("angleVariance", out.angleVariance) && r.vec2("gravity", out.gravity) &&
                      r.vec2("positionVariance", out.positionVariance) && r.number("startSize", out.startSize) &&
                      r.number("startSizeVariance", out.startSizeVariance) && r.number("endSize", out.endSize) &&
                      r.number("endSizeVariance", out.endSizeVariance) && r.color("startColor", out.startColor) &&
                      r.color("startColorVariance", out.startColorVariance) && r.color("endColor", out.endColor) &&
                      r.color("endColorVariance", out.endColorVariance);
    if (!read) {
        error = r.error;
        return false;
    }
    // A value that has the right type but cannot be used; only keys that are present get here.
    auto bad = [&](const char* key, const std::string& what) {
        const PlistValue* at = dict.find(key);
        r.fail(key, at ? *at : dict, what);
        error = r.error;
        return false;
    };
    if (version != 1) return bad("version", "unsupported version (this reader reads 1)");
    if (blend == "alpha") out.blend = BlendMode::Alpha;
    else if (blend == "additive") out.blend = BlendMode::Additive;
    else return bad("blend", "expected \"alpha\" or \"additive\"");
    // 0 and 10000 pass; 10001 fails the range and 2.5 fails because its floor is 2. The cast below
    // therefore loses nothing.
    if (total < 0 || total > kMaxParticles || total != std::floor(total))
        return bad("total", formatString("expected a whole number in 0..%d", kMaxParticles));
    out.total = static_cast<int>(total);
    // Zero is refused too, as rate() divides total by life.
    if (out.life <= 0) return bad("life", "must be above 0");
    return true;
}

}  // namespace eng
