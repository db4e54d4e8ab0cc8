#pragma once
// The callbacks an HttpClient keeps for its requests, shared by both clients (the one over
// libcurl and the browser build's offline one), so a reply reaches its callback the same way.

#include <unordered_map>

#include "engine/net/HttpClient.h"

namespace eng {

// Callbacks waiting for their reply. Main thread only: user callbacks may hold engine objects,
// which must never be copied or destroyed on the worker thread.
struct HttpClient::Callbacks {
    std::unordered_map<unsigned, HttpCallback> byId;
};

}  // namespace eng
