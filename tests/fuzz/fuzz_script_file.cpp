// A script is a file a tester or a recording writes: any bytes must either become commands or
// be refused with the file and line, and what is accepted keeps to the reader's own limits
// (finite points, waits of at most a day, screenshot names that stay in their folder).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSetup.h"
#include "host/script/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::Script script;
    std::string error;
    if (!host::parseScript("fuzz.salon", text, script, error)) {
        if (error.rfind("fuzz.salon:", 0) != 0) std::abort();  // a refusal names the file and line
        return 0;
    }
    for (const host::ScriptCommand& c : script.commands) {
        if (c.line < 1) std::abort();
        if (c.kind == host::ScriptCommand::Kind::Wait && !(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= 86400))
            std::abort();
        if (!std::isfinite(c.from.xy.x) || !std::isfinite(c.from.xy.y)) std::abort();
        if (c.kind == host::ScriptCommand::Kind::Screenshot &&
            (c.name.empty() || c.name.find('/') != std::string::npos || c.name == ".."))
            std::abort();
    }
    return 0;
}
