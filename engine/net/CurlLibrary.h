#pragma once
// libcurl, loaded the first time a request goes out (see SharedLibrary.h).
#include <curl/curl.h>

namespace eng {

// Every libcurl function the HTTP client calls, as X(name): the table's member is `name`,
// libcurl's symbol is `curl_name`.
#define SALON_CURL_FUNCTIONS(X)                                                                  \
    X(global_init) X(global_cleanup) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) \
    X(easy_strerror) X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle)   \
    X(multi_perform) X(multi_poll) X(multi_info_read) X(multi_wakeup)

struct CurlLibrary {
#define SALON_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    SALON_CURL_FUNCTIONS(SALON_CURL_MEMBER)
#undef SALON_CURL_MEMBER
};

/// libcurl's functions, loaded and globally initialised on the first call (main thread); null
/// when the library cannot be loaded (logged once).
const CurlLibrary* curlLibrary();

}  // namespace eng
