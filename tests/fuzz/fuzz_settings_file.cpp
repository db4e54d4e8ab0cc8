// The settings file parser on arbitrary bytes. Beyond not crashing: whatever parses must
// write back to bytes that parse to the same values, or a save would lose settings.
#include <cstdint>
#include <cstdlib>

#include "FuzzSetup.h"
#include "engine/services/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietLog();
    eng::SettingsMap values;
    std::string error;
    std::vector<std::string> skipped;
    if (!eng::parseSettings(reinterpret_cast<const char*>(data), size, values, error, skipped))
        return 0;
    for (const auto& [key, value] : values) {
        if (!eng::isValidUtf8(key)) std::abort();
        if (const std::string* s = std::get_if<std::string>(&value); s && !eng::isValidUtf8(*s))
            std::abort();
    }
    const std::string saved = eng::serializeSettings(values);
    eng::SettingsMap again;
    if (!eng::parseSettings(saved.data(), saved.size(), again, error, skipped)) std::abort();
    if (again != values) std::abort();
    return 0;
}
