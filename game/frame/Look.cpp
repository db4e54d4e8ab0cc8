/*
 * Records each girl's hair and make-up in memory, with writes going through a range-checked slot
 * and reads falling back to an untouched look, and hands out the installed record only while its
 * setting is on.
 */
#include "game/frame/Look.h"

#include "engine/base/Log.h"
#include "game/frame/SettingsKeys.h"

namespace {
// The application's look, installed at launch (game/app/AppDelegate.cpp).
Look* installed = nullptr;
// Static, so the reference that of() returns for an unknown girl stays valid.
const Look::GirlLook kAsSheComes{};
}  // namespace

// Maps girl numbers 1 and 2 to indices 0 and 1; any other number is logged and gives null, which
// makes the callers do nothing.
Look::GirlLook* Look::slot(int girl) {
    if (girl < 1 || girl > kGirls) {
        eng::log(eng::LogLevel::Error, "look: there is no girl %d", girl);
        return nullptr;
    }
    return &girls_[static_cast<size_t>(girl - 1)];
}

void Look::straightened(int girl) {
    if (GirlLook* look = slot(girl)) {
        look->hair = Hair::Straight;
        // The old style index is dropped with the old hair, while make-up stays as it was.
        look->style = kNone;
    }
}

void Look::styled(int girl, int style) {
    if (GirlLook* look = slot(girl)) {
        look->hair = Hair::Style;
        look->style = style;
    }
}

void Look::madeUp(int girl, int category, int item) {
    GirlLook* look = slot(girl);
    if (!look) return;
    if (category < 0 || category >= kMakeUpCategories) {
        eng::log(eng::LogLevel::Error, "look: there is no make-up category %d", category);
        return;
    }
    look->makeUp[static_cast<size_t>(category)] = item;
}

const Look::GirlLook& Look::of(int girl) const {
    if (girl < 1 || girl > kGirls) return kAsSheComes;
    return girls_[static_cast<size_t>(girl - 1)];
}

void Look::clear() { girls_.fill(GirlLook{}); }

// The setting is read on every call, so switching it takes effect at once and leaves the recorded
// look intact.
Look* Look::carried() { return settings::get(settings::carryLook) ? installed : nullptr; }

// Only the pointer is kept: the caller still owns the look and must install null before destroying
// it.
void Look::install(Look* look) { installed = look; }
