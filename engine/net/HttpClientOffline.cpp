// The HTTP client of a build without libcurl (the browser build, whose feed is off): every
// request is answered, on the main thread at the start of a frame like a real reply, as a
// failure to connect. Same contract as HttpClient.cpp otherwise.
#include "engine/core/Director.h"
#include "engine/net/HttpCallbacks.h"

namespace eng {

struct HttpClient::Worker {};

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
