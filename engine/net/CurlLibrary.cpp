/*
 * Fills a table of libcurl function pointers from the shared library at run time and hands out
 * that one table, or null if anything on the way failed.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace eng {

namespace {
constexpr const char* kSoname = "libcurl.so.4";

// Null when the library or one of its functions is missing.
CurlLibrary* load() {
    static CurlLibrary api;
    std::string error;
    void* library = openSharedLibrary(kSoname, error);
    if (!library) {
        log(LogLevel::Error, "http: %s", error.c_str());
        return nullptr;
    }
#define SALON_CURL_LOAD(name)                                           \
    if (!loadSymbol(library, "curl_" #name, api.name)) {                \
        log(LogLevel::Error, "http: %s has no curl_" #name, kSoname);   \
        return nullptr;                                                 \
    }
    SALON_CURL_FUNCTIONS(SALON_CURL_LOAD)
#undef SALON_CURL_LOAD
    api.global_init(CURL_GLOBAL_DEFAULT);
    return &api;
}
}  // namespace

const CurlLibrary* curlLibrary() {
    // The static runs load() once and keeps its result, null included, so a failed load is neither
    // retried nor logged again.
    static CurlLibrary* api = load();
    return api;
}

}  // namespace eng
