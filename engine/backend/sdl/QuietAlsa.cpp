#include "engine/backend/sdl/QuietAlsa.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace eng {

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#define SALON_QUIETS_ALSA 1
#endif

#ifdef SALON_QUIETS_ALSA
namespace {
// The shape of ALSA's snd_lib_error_handler_t, so that no ALSA header is needed to build.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void toDebugLog(const char* file, int line, const char* function, int, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    log(LogLevel::Debug, "alsa: %s:%d (%s) %s", file ? file : "?", line, function ? function : "?", text);
}
}  // namespace
#endif

void quietAlsaErrors() {
#ifdef SALON_QUIETS_ALSA
    static bool done = false;
    if (done) return;
    done = true;
    // The same library SDL loads later (a second dlopen shares it), kept loaded for good so the
    // handler stays in place; no ALSA on the machine means nothing to quiet.
    std::string error;
    void* alsa = openSharedLibrary("libasound.so.2", error);
    SetAlsaErrorHandler set = nullptr;
    if (alsa && loadSymbol(alsa, "snd_lib_error_set_handler", set)) set(&toDebugLog);
#endif
}

}  // namespace eng
