#pragma once
// Log and assert hooks.
//
// Sections: levels · hooks · macros
//
// Every message of the engine and the game goes through `eng::log`. Tests and the desktop host
// install a hook to observe the lines; the default hook writes to stderr. Asserts call the
// assert hook, whose default logs the failure and aborts in debug builds only: a shipped game
// logs and carries on with a sane value instead of crashing.
#include <cstdarg>
#include <functional>
#include <string>

namespace eng {

// ---- levels ---------------------------------------------------------------------------------
enum class LogLevel { Debug, Info, Warning, Error };

/// Name of a level as it appears in log lines ("debug", "info", "warning", "error").
const char* logLevelName(LogLevel level);

// ---- hooks ----------------------------------------------------------------------------------
/// Receives every log line (without trailing newline). Return value of setLogHook: the old hook.
using LogHook = std::function<void(LogLevel, const std::string& text)>;
/// Receives a failed assertion: the expression, the file and line, and a message.
using AssertHook = std::function<void(const char* expr, const char* file, int line, const std::string& message)>;

/// Install a log hook; an empty function restores the default (stderr). Returns the previous hook.
LogHook setLogHook(LogHook hook);
/// Install an assert hook; an empty function restores the default. Returns the previous hook.
AssertHook setAssertHook(AssertHook hook);

/// Write one line at a level, printf-style.
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Same as log() with a va_list.
void logv(LogLevel level, const char* format, va_list args);
/// Write one already formatted line.
void logText(LogLevel level, const std::string& text);
/// `text` fit for a log line whatever it holds: printable ASCII is kept, a backslash and every
/// other byte (control characters, line breaks, bytes of other encodings) become `\xHH`, so
/// outside text can neither forge a line nor reach a terminal as control codes.
std::string escapedForLog(const std::string& text);
/// printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Called by ENG_ASSERT on failure.
void assertFailed(const char* expr, const char* file, int line, const std::string& message);

}  // namespace eng

// ---- macros ---------------------------------------------------------------------------------
#define ENG_ASSERT(cond, msg)                                          \
    do {                                                               \
        if (!(cond)) ::eng::assertFailed(#cond, __FILE__, __LINE__, (msg)); \
    } while (0)

/// When `cond` holds: log an error line (printf-style) and return `value` from the calling
/// function, as `ENG_FAIL_IF(!renderer, false, "capture \"%s\": no renderer", path.c_str());`.
#define ENG_FAIL_IF(cond, value, ...)                         \
    do {                                                      \
        if (cond) {                                           \
            ::eng::log(::eng::LogLevel::Error, __VA_ARGS__);  \
            return value;                                     \
        }                                                     \
    } while (0)
