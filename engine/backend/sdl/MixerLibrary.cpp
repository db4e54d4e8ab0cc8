/*
 * Fills one table of SDL_mixer function pointers, from linked symbols in the browser build and
 * from the shared library elsewhere. mixerLibrary() runs the load on its first call and keeps the
 * outcome.
 */
#include "engine/backend/sdl/MixerLibrary.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace eng {

namespace {
#ifndef __EMSCRIPTEN__
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";
#endif

MixerLibrary* load(std::string& error) {
    static MixerLibrary api;
#ifdef __EMSCRIPTEN__
    (void)error;
    // Linked in: the browser build loads nothing at run time.
#define SALON_MIX_LOAD(name) api.name = &::Mix_##name;
    SALON_MIX_FUNCTIONS(SALON_MIX_LOAD)
#undef SALON_MIX_LOAD
#else
    void* library = openSharedLibrary(kSoname, error);
    if (!library) return nullptr;
// One missing symbol fails the whole load, so callers never get a partly filled table.
#define SALON_MIX_LOAD(name)                                  \
    if (!loadSymbol(library, "Mix_" #name, api.name)) {       \
        error = std::string(kSoname) + " has no Mix_" #name;  \
        return nullptr;                                       \
    }
    SALON_MIX_FUNCTIONS(SALON_MIX_LOAD)
#undef SALON_MIX_LOAD
#endif
    return &api;
}
}  // namespace

const MixerLibrary* mixerLibrary() {
    static std::string error;
    // A failed load is kept too, so later calls return null without another try.
    static MixerLibrary* api = load(error);
    if (!api) log(LogLevel::Error, "sdl_mixer: %s", error.c_str());
    return api;
}

}  // namespace eng
