// Fuzz target: a message text from the host, through parsing and handling, and through the
// JSON-to-engine-value conversions and back.
#include <jansson.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/services/UserDefault.h"
#include "FuzzSetup.h"
#include "game/bridge/NDKHelper.h"

namespace {

std::string& settingsPath() {
    static std::string path;
    return path;
}

void removeSettingsFile() {
    std::error_code ec;
    std::filesystem::remove(settingsPath(), ec);
}

bool setUp() {
    quietLog();
    settingsPath() = (std::filesystem::temp_directory_path() /
                      ("fuzz_bridge_settings_" + std::to_string(::getpid()) + ".json")).string();
    // Registered before the store exists, so it runs after the store's last save at exit.
    std::atexit(removeSettingsFile);
    eng::UserDefault::reopen(settingsPath());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    NDKHelper::HandleIncomingText(text);

    json_error_t error;
    if (json_t* root = json_loadb(text.data(), text.size(), 0, &error)) {
        json_t* back = NDKHelper::GetJsonFromObject(NDKHelper::GetObjectFromJson(root));
        json_decref(back);
        json_decref(root);
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
