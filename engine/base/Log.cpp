/*
 * Formats messages and hands them to a replaceable hook, or to stderr when none is set. log() goes
 * through logv() to logText(), which picks the destination. assertFailed() has a hook of its own;
 * without one it logs an error and, unless NDEBUG is defined, aborts. One mutex guards both hooks
 * and is held only while a hook is swapped or copied, not while it runs.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace eng {
namespace {

// Function-local statics are built on first use, so logging works even from another file's static
// initialisers.
std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}
LogHook& logHook() {
    static LogHook hook;
    return hook;
}
AssertHook& assertHook() {
    static AssertHook hook;
    return hook;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

LogHook setLogHook(LogHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    LogHook old = std::move(logHook());
    logHook() = std::move(hook);
    return old;
}

AssertHook setAssertHook(AssertHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    AssertHook old = std::move(assertHook());
    assertHook() = std::move(hook);
    return old;
}

// A newline becomes \x0a and a backslash \x5c; since backslashes are escaped too, each one in the
// result starts an escape.
std::string escapedForLog(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte such as 0xc3 would otherwise be negative and index outside
        // kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out.push_back(c);
        } else {
            out.append("\\x");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xf]);
        }
    }
    return out;
}

void logText(LogLevel level, const std::string& text) {
    LogHook hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        // Copied out so the hook runs unlocked: it may log or set hooks itself without deadlocking
        // on this non-recursive mutex.
        hook = logHook();
    }
    if (hook) {
        hook(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
}

void logv(LogLevel level, const char* format, va_list args) {
    char stackBuffer[512];
    va_list copy;
    // vsnprintf uses up its va_list, and a long message needs args again for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    if (n < 0) return;
    // n leaves out the terminator: 511 characters still fit, 512 take the heap path.
    if (static_cast<size_t>(n) < sizeof stackBuffer) {
        logText(level, std::string(stackBuffer, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<size_t>(n));
    logText(level, big);
}

void log(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(level, format, args);
    va_end(args);
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // With no buffer, this pass only measures the length.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

void assertFailed(const char* expr, const char* file, int line, const std::string& message) {
    AssertHook hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        hook = assertHook();
    }
    // A hook that returns lets the program carry on past the failed assertion.
    if (hook) {
        hook(expr, file, line, message);
        return;
    }
    log(LogLevel::Error, "assertion failed: %s (%s:%d) %s", expr, file, line, message.c_str());
#ifndef NDEBUG
    std::abort();
#endif
}

}  // namespace eng
