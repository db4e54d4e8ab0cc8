// What both HTTP clients share: the names of the errors and the delivery of a reply.
#include "engine/net/HttpCallbacks.h"

namespace eng {

const char* httpErrorName(HttpResponse::Error e) {
    switch (e) {
        case HttpResponse::Error::None: return "none";
        case HttpResponse::Error::Status: return "status";
        case HttpResponse::Error::BadUrl: return "bad-url";
        case HttpResponse::Error::Connect: return "connect";
        case HttpResponse::Error::Timeout: return "timeout";
        case HttpResponse::Error::TooLarge: return "too-large";
        case HttpResponse::Error::Transfer: return "transfer";
    }
    return "unknown";
}

// Runs on the main thread from the queue: the reply reaches its callback unless cancelled.
void HttpClient::deliver(const std::weak_ptr<Callbacks>& weak, unsigned id, const HttpResponse& response) {
    std::shared_ptr<Callbacks> callbacks = weak.lock();
    if (!callbacks) return;
    auto it = callbacks->byId.find(id);
    if (it == callbacks->byId.end()) return;
    HttpCallback callback = std::move(it->second);
    callbacks->byId.erase(it);  // first, so the callback may send again
    if (callback) callback(response);
}

}  // namespace eng
