#pragma once
// Asynchronous HTTP GET over libcurl.
//
// Sections: request · response · client
//
// send() returns at once; one worker thread runs every transfer (a curl multi handle), and the
// reply is posted to the director's main-thread queue, so the callback runs on the main thread
// at the start of a frame. Every transfer is bounded: a connect timeout, a total timeout (a
// server that accepts and never answers, or drips, ends there) and a body size limit. Only
// http and https are allowed, for the first address and for redirects.
//
// Lifetime rule: a callback may capture objects that die with a scene or a test. Whoever
// tears those down calls cancelAll() (the test fixture does, around Director::reset()); after
// it no earlier callback runs, even one whose reply is already queued. At exit the client
// cancels everything and joins its thread; shutdown() does the same earlier (the host calls it
// before tearing the director down). Callbacks are created and destroyed on the main thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace eng {

// ---- request --------------------------------------------------------------------------------
struct HttpRequest {
    static constexpr long kDefaultConnectTimeoutMs = 5000;
    static constexpr long kDefaultTimeoutMs = 10000;
    static constexpr size_t kDefaultMaxBodyBytes = 1 << 20;

    std::string url;                                  ///< http:// or https:// only
    long connectTimeoutMs = kDefaultConnectTimeoutMs;  ///< to connect; <= 0 means the default
    long timeoutMs = kDefaultTimeoutMs;               ///< whole transfer; <= 0 means the default (never unbounded)
    size_t maxBodyBytes = kDefaultMaxBodyBytes;       ///< a longer body ends the transfer with TooLarge
    int maxRedirects = 5;                             ///< redirects followed (http/https only); 0 = none
};

// ---- response -------------------------------------------------------------------------------
struct HttpResponse {
    enum class Error {
        None,       ///< a complete reply with a 2xx status
        Status,     ///< a complete reply with another status (body kept)
        BadUrl,     ///< empty, malformed, or not http/https
        Connect,    ///< refused, unreachable, or name not resolved
        Timeout,    ///< connect or total timeout
        TooLarge,   ///< body beyond maxBodyBytes
        Transfer,   ///< anything else (reset connection, bad reply, TLS)
    };
    bool succeeded = false;  ///< error == None
    long statusCode = 0;     ///< HTTP status; 0 when no reply arrived
    std::string body;        ///< empty unless a complete reply arrived
    std::string error;       ///< human-readable reason; empty on success
    Error errorKind = Error::None;
};

/// Name of an error kind for logs ("none", "status", "bad-url", "connect", "timeout", ...).
const char* httpErrorName(HttpResponse::Error e);

using HttpCallback = std::function<void(const HttpResponse&)>;

// ---- client ---------------------------------------------------------------------------------
struct CurlLibrary;

class HttpClient {
public:
    /// The shared client (one of the engine's services). Main thread only.
    static HttpClient* getInstance();

    /// Start a GET; `callback` runs later on the main thread with the reply (also for a bad
    /// URL). Returns the request's id for cancel().
    unsigned send(const HttpRequest& request, HttpCallback callback);
    /// Drop one request: its callback will not run. Unknown or finished ids are ignored.
    void cancel(unsigned id);
    /// Drop every request sent so far (see the lifetime rule above).
    void cancelAll();
    /// Requests whose callback has not run yet.
    size_t pendingCount() const;
    /// Cancel everything and join the worker thread; a later send() starts it again.
    void shutdown();

    ~HttpClient();

private:
    HttpClient();
    struct Worker;
    struct Callbacks;
    static void deliver(const std::weak_ptr<Callbacks>& callbacks, unsigned id, const HttpResponse& response);
    std::unique_ptr<Worker> worker_;
    const CurlLibrary* curl_ = nullptr;  // loaded with the first request
    std::shared_ptr<Callbacks> callbacks_;
    unsigned nextId_ = 1;
};

}  // namespace eng
