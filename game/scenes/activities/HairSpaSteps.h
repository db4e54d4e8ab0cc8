#pragma once
// The hair spa's timed steps as data: one row a beat (what plays, each wait, what it sets).
// The scene walks a row list into one chain of waits and calls on its layer, so the code
// reads like the table and a changed time is one number here.
#include <span>

#include "game/scenes/activities/HairSpaNames.h"

namespace hairspa {

/// The flags the beats set: which tool answers a touch next.
enum class Ready { Shampoo, Hand, Shower, Dryer, Oil, Shiner };

/// One beat of a sequence.
struct Beat {
    enum class Kind {
        PlayOnce,      ///< the scene timeline plays `name` once
        PlayLooping,   ///< the scene timeline plays `name`, looping
        GirlLooping,   ///< the girl's timeline plays `name`, looping
        Wait,          ///< `seconds` pass
        Foam,          ///< the foam's opacity becomes `value` (0..255)
        Drops,         ///< the water drops' opacity becomes `value` (0..255)
        Sound,         ///< girl 1 hears `name`, girl 2 `girl2Sound` (null: nothing)
        IntroBubbles,  ///< the intro bubbles burst
        SetReady,      ///< the flag `ready` becomes true
    };
    Kind kind;
    const char* name = nullptr;
    double seconds = 0;
    int value = 0;
    const char* girl2Sound = nullptr;
    Ready ready = Ready::Shampoo;
};

constexpr Beat once(const char* animation) {
    return {Beat::Kind::PlayOnce, animation};
}
constexpr Beat looping(const char* animation) {
    return {Beat::Kind::PlayLooping, animation};
}
constexpr Beat girlLooping(const char* animation) {
    return {Beat::Kind::GirlLooping, animation};
}
constexpr Beat wait(double seconds) {
    return {Beat::Kind::Wait, nullptr, seconds};
}
constexpr Beat foam(int opacity) {
    return {Beat::Kind::Foam, nullptr, 0, opacity};
}
constexpr Beat drops(int opacity) {
    return {Beat::Kind::Drops, nullptr, 0, opacity};
}
/// The same sound for both girls unless `girl2` is given (null: girl 2 hears nothing).
constexpr Beat sound(const char* girl1, const char* girl2) {
    return {Beat::Kind::Sound, girl1, 0, 0, girl2};
}
constexpr Beat sound(const char* both) {
    return sound(both, both);
}
constexpr Beat introBubbles() {
    return {Beat::Kind::IntroBubbles};
}
constexpr Beat ready(Ready flag) {
    return {Beat::Kind::SetReady, nullptr, 0, 0, nullptr, flag};
}

// clang-format off
// ---- the introduction (when the entering fade has finished) ----------------------------------
inline constexpr Beat kIntroduction[] = {
    sound(kStartSound), wait(1.5), girlLooping(kGirlIdle), introBubbles(), looping(kShampooReady),
    ready(Ready::Shampoo),
};

// ---- the tools, in the order they follow one another -------------------------------------------
inline constexpr Beat kShampooSteps[] = {
    once(kShampooWorking), wait(7.0), sound(kShampooSound, kShowerSound), looping(kHandHint), ready(Ready::Hand),
};
inline constexpr Beat kShowerSteps[] = {
    once(kShowerWorking),
    wait(0.5), foam(255),
    wait(1.0), foam(200),
    wait(1.1666), foam(170),
    wait(1.1666), foam(130),
    wait(1.1666), foam(120),
    wait(1.8333), foam(100),
    wait(1.1666), foam(0), drops(255),
    wait(1.1666), sound(kShowerSound), looping(kDryerReady), ready(Ready::Dryer),
};
inline constexpr Beat kDryerSteps[] = {
    once(kDryerWorking),
    wait(0.6666), drops(255),
    wait(1.0), drops(180),
    wait(1.0), drops(140),
    wait(1.0), drops(110),
    wait(1.0), drops(60),
    wait(1.0), drops(0),
    wait(1.0), sound(kShowerSound, nullptr), looping(kOilReady), ready(Ready::Oil),
};
inline constexpr Beat kOilSteps[] = {
    once(kOilWorking), wait(7.5), sound(kOilSound), looping(kShinerReady), ready(Ready::Shiner),
};
inline constexpr Beat kShinerSteps[] = {
    once(kShinerWorking), wait(6.0), looping(kNextHint),
};

// clang-format on

/// A tool: its button, the flag that lets it answer, and what touching it runs.
struct ToolStep {
    const char* node;
    Ready flag;
    std::span<const Beat> beats;
};
inline constexpr ToolStep kShampooTool{kShampoo, Ready::Shampoo, kShampooSteps};
inline constexpr ToolStep kShowerTool{kShower, Ready::Shower, kShowerSteps};
inline constexpr ToolStep kDryerTool{kDryer, Ready::Dryer, kDryerSteps};
inline constexpr ToolStep kOilTool{kOil, Ready::Oil, kOilSteps};
inline constexpr ToolStep kShinerTool{kShiner, Ready::Shiner, kShinerSteps};

/// Seconds from touching a tool until the next one answers: the sum of its waits.
constexpr double secondsOf(std::span<const Beat> beats) {
    double total = 0;
    for (const Beat& b : beats) total += b.kind == Beat::Kind::Wait ? b.seconds : 0;
    return total;
}

// ---- rubbing (the second half of the shampoo) ---------------------------------------------------
inline constexpr float kHandRestX = 283.55f;
inline constexpr float kHandRestY = 723.5f;
/// Seconds the hand takes back to its rest, and how long it stays before it hints again.
inline constexpr double kHandReturnSeconds = 0.5;
inline constexpr double kHandSettleSeconds = 0.5;
/// Below this opacity a counted move thickens the foam by one; at it the next one completes it.
inline constexpr int kFoamFullAt = 230;
inline constexpr int kFoamComplete = 255;
/// The rubbing sound plays on every this many counted moves.
inline constexpr int kRubSoundEvery = 30;

}  // namespace hairspa
