// Both promotion texts come from a feed: any bytes must parse without reading past the text,
// and every store id that comes out must be one the checker accepts before it reaches a URL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSetup.h"
#include "game/promotion/PromotionTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const promotion::Rules rules = promotion::parseRules(text);
    const promotion::ExitRules exitRules = promotion::parseExitRules(text);
    for (const std::string& id : rules.newAppIds) {
        const std::string url = promotion::storePageUrl(id);
        if (!url.empty() && !promotion::isStoreId(id)) std::abort();
    }
    for (const std::string& id : exitRules.appIds) {
        if (id.size() > size) std::abort();  // a piece is never longer than the text it came from
        (void)promotion::storePageUrl(id);
    }
    if (rules.promotedAppId.size() > size) std::abort();
    return 0;
}
