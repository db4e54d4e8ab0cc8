/*
 * Runs HTTP GETs for the main thread on one worker thread. A request goes from send() through a
 * mutex-guarded inbox to the worker, which turns it into a libcurl transfer, drives it to its end
 * and posts the result to the director's main queue, where deliver() looks up the callback by id.
 * Callbacks stay in a main-thread table and the worker handles just their ids, so removing an
 * entry from that table is what cancels a request, whatever stage it has reached. The worker must
 * be joined before libcurl's global cleanup.
 */
#include "engine/net/HttpClient.h"


#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpCallbacks.h"

namespace eng {

namespace {
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "Salon/1.0";
constexpr int kIdlePollMs = 1000;  // the worker wakes earlier on every send/cancel

bool hasHttpScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

HttpResponse failure(HttpResponse::Error kind, std::string text) {
    HttpResponse r;
    r.errorKind = kind;
    r.error = std::move(text);
    return r;
}
}  // namespace

// ---- worker ---------------------------------------------------------------------------------
struct HttpClient::Worker {
    struct Job {
        unsigned id;
        HttpRequest request;
    };
    // State of one running request. libcurl keeps raw pointers to this object and to errorText, so
    // it must stay at one address until its easy handle is cleaned up; the unique_ptr in
    // transfers_ ensures that even when the map rehashes.
    struct Transfer {
        unsigned id = 0;
        CURL* easy = nullptr;
        std::string body;
        size_t maxBody = 0;
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    Worker(const CurlLibrary& curl, MainQueue* queue, std::weak_ptr<Callbacks> callbacks)
        : curl_(curl), queue_(queue), callbacks_(std::move(callbacks)), multi_(curl.multi_init()) {
        // Started in the body, not in the initialiser list, because run() uses members declared
        // after thread_, such as the mutex and the flags.
        thread_ = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        // Ends a poll in progress, so the join need not wait out kIdlePollMs. run() drops its
        // transfers before it returns, which leaves the multi handle empty for the cleanup after
        // the join.
        curl_.multi_wakeup(multi_);
        thread_.join();
        curl_.multi_cleanup(multi_);
    }

    void add(unsigned id, const HttpRequest& request) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back({id, request});
        }
        // A wakeup sent while the worker is not polling makes its next poll return at once, so a
        // job queued just after the inbox was emptied is not left waiting.
        curl_.multi_wakeup(multi_);
    }

    void cancel(unsigned id) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A job still in the inbox is removed here; one the worker has already taken is found
            // through cancelled_. The caller need not know which case applies.
            incoming_.erase(std::remove_if(incoming_.begin(), incoming_.end(), [id](const Job& j) { return j.id == id; }),
                            incoming_.end());
            cancelled_.push_back(id);
        }
        curl_.multi_wakeup(multi_);
    }

    void cancelAll() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.clear();
            // Single cancellations are covered by the flag. Jobs added after this call land in the
            // emptied inbox and survive, because run() drops old transfers before it starts new
            // ones.
            cancelled_.clear();
            cancelAll_ = true;
        }
        curl_.multi_wakeup(multi_);
    }

private:
    void run() {
        for (;;) {
            std::vector<Job> jobs;
            std::vector<unsigned> cancelled;
            bool dropAll = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) break;
                // Swapping empties the inbox in one short lock, so send() and cancel() on the main
                // thread never wait for network work.
                jobs.swap(incoming_);
                cancelled.swap(cancelled_);
                dropAll = std::exchange(cancelAll_, false);
            }
            if (dropAll) dropTransfers([](const Transfer&) { return true; });
            if (!cancelled.empty())
                dropTransfers([&](const Transfer& t) {
                    return std::find(cancelled.begin(), cancelled.end(), t.id) != cancelled.end();
                });
            for (Job& job : jobs) start(job);

            int running = 0;
            curl_.multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_.multi_info_read(multi_, &left)) {
                // The handle and the result are passed by value because finish() removes the
                // handle from the multi, after which msg is no longer valid.
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            }
            curl_.multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
        }
        dropTransfers([](const Transfer&) { return true; });
    }

    // Returning fewer bytes than offered makes libcurl abort. With a limit of 1048576, a body of
    // 1048000 bytes offered 1000 more would reach 1049000, so the chunk is refused and tooLarge
    // tells finish() the real cause.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
        }
        t->body.append(data, n);
        return n;
    }

    // Sets up one transfer on the worker thread. libcurl copies the string options, so the job may
    // die afterwards, but not the buffers that belong to the Transfer. Both early exits still post
    // a failure, so the callback gets its reply.
    void start(const Job& job) {
        const HttpRequest& r = job.request;
        auto t = std::make_unique<Transfer>();
        t->id = job.id;
        t->maxBody = r.maxBodyBytes;
        t->easy = curl_.easy_init();
        if (!t->easy) {
            post(job.id, failure(HttpResponse::Error::Transfer, "cannot create a transfer"));
            return;
        }
        CURL* e = t->easy;
        curl_.easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // The setter is variadic and converts nothing: number options must be passed as exactly
        // long, or curl_off_t for the _LARGE ones, hence the suffixes and casts.
        curl_.easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for timeouts in a thread
        curl_.easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        // send() checks the scheme of the first address only; this list applies to the addresses a
        // server redirects to.
        curl_.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
        curl_.easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
        // Clamped because libcurl reads -1 as unlimited redirects.
        curl_.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(r.maxRedirects, 0)));
        curl_.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         r.connectTimeoutMs > 0 ? r.connectTimeoutMs : HttpRequest::kDefaultConnectTimeoutMs);
        // Without a total timeout a server that accepts and never answers holds the transfer forever.
        curl_.easy_setopt(e, CURLOPT_TIMEOUT_MS, r.timeoutMs > 0 ? r.timeoutMs : HttpRequest::kDefaultTimeoutMs);
        // Refuses at once when the announced length is too big; onBody bounds the rest.
        curl_.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl_.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl_.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_.easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
        curl_.easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (curl_.multi_add_handle(multi_, e) != CURLM_OK) {
            // The handle is not in transfers_ yet, so dropTransfers() would not find it; it has to
            // be released here.
            curl_.easy_cleanup(e);
            post(job.id, failure(HttpResponse::Error::Transfer, "cannot start the transfer"));
            return;
        }
        transfers_.emplace(e, std::move(t));
    }

    void finish(CURL* easy, CURLcode code) {
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) return;
        Transfer& t = *it->second;
        HttpResponse r;
        // Must be read before the handle is cleaned up. It stays 0 when no status line arrived.
        curl_.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
        if (code == CURLE_OK) {
            // libcurl counts any complete reply as CURLE_OK, so the status decides: a 404 becomes
            // Error::Status with the text "HTTP status 404", and its body is still handed over.
            if (r.statusCode >= 200 && r.statusCode < 300) {
                r.succeeded = true;
            } else {
                r.errorKind = HttpResponse::Error::Status;
                r.error = formatString("HTTP status %ld", r.statusCode);
            }
            // Tested before the switch, since a refusal by onBody arrives as a plain write error
            // and would otherwise be reported as Transfer.
            r.body = std::move(t.body);
        } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.errorKind = HttpResponse::Error::TooLarge;
            r.error = formatString("body larger than %zu bytes", t.maxBody);
        } else {
            switch (code) {
                case CURLE_OPERATION_TIMEDOUT: r.errorKind = HttpResponse::Error::Timeout; break;
                case CURLE_COULDNT_CONNECT:
                case CURLE_COULDNT_RESOLVE_HOST:
                case CURLE_COULDNT_RESOLVE_PROXY: r.errorKind = HttpResponse::Error::Connect; break;
                case CURLE_UNSUPPORTED_PROTOCOL:
                case CURLE_URL_MALFORMAT: r.errorKind = HttpResponse::Error::BadUrl; break;
                default: r.errorKind = HttpResponse::Error::Transfer; break;
            }
            // errorText starts zeroed, so an empty first character means libcurl wrote no detail
            // and the generic text for the code is used.
            r.error = t.errorText[0] ? t.errorText : curl_.easy_strerror(code);
        }
        // Copied out because erasing the map entry destroys t. The handle goes first, as it still
        // points into the Transfer.
        const unsigned id = t.id;
        curl_.multi_remove_handle(multi_, easy);
        curl_.easy_cleanup(easy);
        transfers_.erase(it);
        post(id, std::move(r));
    }

    template <class Pred>
    void dropTransfers(Pred pred) {
        // Posts no reply for what it drops: the main thread removes the callbacks before it asks
        // for this.
        for (auto it = transfers_.begin(); it != transfers_.end();) {
            if (!pred(*it->second)) {
                ++it;
                continue;
            }
            curl_.multi_remove_handle(multi_, it->first);
            curl_.easy_cleanup(it->first);
            it = transfers_.erase(it);
        }
    }

    void post(unsigned id, HttpResponse response) {
        // Called on the worker thread. It captures a weak pointer to the table, which deliver()
        // locks on the main thread, so a reply that outlives the client is discarded there.
        queue_->post([weak = callbacks_, id, r = std::move(response)] { deliver(weak, id, r); });
    }

    const CurlLibrary& curl_;
    MainQueue* queue_;
    std::weak_ptr<Callbacks> callbacks_;
    // The main thread only wakes it while the worker runs, the one multi call libcurl allows from
    // another thread; everything else waits for the join.
    CURLM* multi_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Job> incoming_;      // guarded by mutex_
    std::vector<unsigned> cancelled_;  // guarded by mutex_
    bool cancelAll_ = false;         // guarded by mutex_
    bool stop_ = false;              // guarded by mutex_
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;  // worker thread only
};

// ---- client ---------------------------------------------------------------------------------
HttpClient* HttpClient::getInstance() {
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient() : callbacks_(std::make_shared<Callbacks>()) {
    // Made first, so the director (and its queue) outlives this client at exit.
    Director::getInstance();
}

HttpClient::~HttpClient() {
    // Joins the worker first, because it calls libcurl until it ends. curl_ is null if libcurl was
    // never loaded, and then there is nothing to clean up.
    shutdown();
    if (curl_) curl_->global_cleanup();
}

unsigned HttpClient::send(const HttpRequest& request, HttpCallback callback) {
    const unsigned id = nextId_++;
    // Registered before any outcome is known, so failures found here take the same queued path as
    // real replies and the callback never runs inside send().
    callbacks_->byId.emplace(id, std::move(callback));
    if (!hasHttpScheme(request.url)) {
        HttpResponse r = failure(HttpResponse::Error::BadUrl, "only http:// and https:// addresses are fetched");
        Director::getInstance()->getMainQueue()->post(
            [weak = std::weak_ptr<Callbacks>(callbacks_), id, r] { deliver(weak, id, r); });
        return id;
    }
    if (!worker_) {
        // Loaded with the first request: a run that sends none never loads libcurl.
        if (!curl_) curl_ = curlLibrary();
        if (!curl_) {
            HttpResponse r = failure(HttpResponse::Error::Connect, "the HTTP library could not be loaded");
            Director::getInstance()->getMainQueue()->post(
                [weak = std::weak_ptr<Callbacks>(callbacks_), id, r] { deliver(weak, id, r); });
            return id;
        }
        worker_ = std::make_unique<Worker>(*curl_, Director::getInstance()->getMainQueue(), callbacks_);
    }
    worker_->add(id, request);
    return id;
}

void HttpClient::cancel(unsigned id) {
    // Erasing the callback is what guarantees silence, even for a reply already queued. Telling
    // the worker merely ends the transfer early.
    if (callbacks_->byId.erase(id) == 0) return;
    if (worker_) worker_->cancel(id);
}

void HttpClient::cancelAll() {
    callbacks_->byId.clear();
    if (worker_) worker_->cancelAll();
}

size_t HttpClient::pendingCount() const { return callbacks_->byId.size(); }

void HttpClient::shutdown() {
    // Replies already in the queue find no entry after this. curl_ is kept, so a later send()
    // builds a new worker without loading the library again.
    callbacks_->byId.clear();
    worker_.reset();  // stops and joins; in-flight transfers are dropped
}

}  // namespace eng
