// The HTTP client of a build without libcurl (the browser build, whose feed is off): every
// request is answered, on the main thread at the start of a frame like a real reply, as a
// failure to connect. Same contract as HttpClient.cpp otherwise.
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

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

struct HttpClient::Callbacks {
    std::unordered_map<unsigned, HttpCallback> byId;
};

struct HttpClient::Worker {};

void HttpClient::deliver(const std::weak_ptr<Callbacks>& weak, unsigned id, const HttpResponse& response) {
    std::shared_ptr<Callbacks> callbacks = weak.lock();
    if (!callbacks) return;
    auto it = callbacks->byId.find(id);
    if (it == callbacks->byId.end()) return;
    HttpCallback callback = std::move(it->second);
    callbacks->byId.erase(it);
    if (callback) callback(response);
}

HttpClient* HttpClient::getInstance() {
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient() : callbacks_(std::make_shared<Callbacks>()) { Director::getInstance(); }

HttpClient::~HttpClient() { shutdown(); }

unsigned HttpClient::send(const HttpRequest& request, HttpCallback callback) {
    const unsigned id = nextId_++;
    callbacks_->byId.emplace(id, std::move(callback));
    HttpResponse r;
    r.errorKind = HttpResponse::Error::Connect;
    r.error = "this build has no HTTP client";
    Director::getInstance()->getMainQueue()->post(
        [weak = std::weak_ptr<Callbacks>(callbacks_), id, r] { deliver(weak, id, r); });
    return id;
}

void HttpClient::cancel(unsigned id) { callbacks_->byId.erase(id); }

void HttpClient::cancelAll() { callbacks_->byId.clear(); }

size_t HttpClient::pendingCount() const { return callbacks_->byId.size(); }

void HttpClient::shutdown() {
    callbacks_->byId.clear();
    curl_ = nullptr;  // there is no library to let go of
}

}  // namespace eng
