// The HTTP client against a server this test starts on 127.0.0.1. Replies must arrive on the
// main thread through mainLoop; waits are bounded in wall time, never asserted on.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "EngineTest.h"
#include "LoopbackHttpServer.h"
#include "engine/net/HttpClient.h"

using namespace eng;
using salon_test::LoopbackHttpServer;
using Err = HttpResponse::Error;

namespace {

constexpr double kBoundSeconds = 20;  // only reached when a reply never comes
constexpr long kShortTimeoutMs = 300;

class HttpClientTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("no_proxy", "127.0.0.1", 1);  // a proxy in the environment must not see these
        ASSERT_NE(server.port(), 0);
    }
    static HttpClient* client() { return HttpClient::getInstance(); }

    // Run frames until `done` holds or the bound passes.
    template <class Pred>
    bool pumpUntil(Pred done, double seconds = kBoundSeconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Send one request and pump until its reply; checks it came on this (the main) thread.
    HttpResponse fetch(const HttpRequest& request) {
        std::optional<HttpResponse> reply;
        std::thread::id thread;
        client()->send(request, [&](const HttpResponse& r) {
            reply = r;
            thread = std::this_thread::get_id();
        });
        EXPECT_FALSE(reply) << "the callback must not run inside send()";
        EXPECT_TRUE(pumpUntil([&] { return reply.has_value(); })) << request.url;
        EXPECT_EQ(thread, std::this_thread::get_id());
        return reply.value_or(HttpResponse{});
    }

    HttpRequest get(const std::string& path, long timeoutMs = HttpRequest::kDefaultTimeoutMs, size_t maxBody = 64 * 1024) {
        HttpRequest r;
        r.url = server.url(path);
        r.timeoutMs = timeoutMs;
        r.maxBodyBytes = maxBody;
        return r;
    }

    LoopbackHttpServer server;
};

struct ReplyCase {
    const char* path;
    long timeoutMs;
    Err kind;
    long status;
    std::string body;
};

}  // namespace

TEST_F(HttpClientTest, RepliesForEveryKindOfServer) {
    const ReplyCase cases[] = {
        {"/ok", 5000, Err::None, 200, "hello salon"},
        {"/missing", 5000, Err::Status, 404, "no such page"},       // a reply, not a transport error
        {"/silent", kShortTimeoutMs, Err::Timeout, 0, ""},          // accepts, never answers
        {"/huge", 5000, Err::TooLarge, 200, ""},                    // announced length beyond the bound
        {"/huge-stream", 5000, Err::TooLarge, 200, ""},             // no length: cut off while reading
        {"/drip", kShortTimeoutMs, Err::Timeout, 200, ""},          // 1 s of drip, 0.3 s allowed
        {"/drip", 5000, Err::None, 200, std::string(LoopbackHttpServer::kDripBytes, 'd')},  // inside the bound: whole
        {"/to-ok", 5000, Err::None, 200, "hello salon"},            // http redirects are followed
        {"/to-file", 5000, Err::BadUrl, 302, ""},                   // never into another protocol
    };
    for (const ReplyCase& c : cases) {
        const HttpResponse r = fetch(get(c.path, c.timeoutMs));
        EXPECT_EQ(r.errorKind, c.kind) << c.path << ": " << httpErrorName(r.errorKind) << " " << r.error;
        EXPECT_EQ(r.succeeded, c.kind == Err::None) << c.path;
        EXPECT_EQ(r.statusCode, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_EQ(r.error.empty(), c.kind == Err::None) << c.path << ": " << r.error;
    }
    EXPECT_EQ(client()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, RefusedPortFailsToConnect) {
    HttpRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/ok";
    const HttpResponse reply = fetch(r);
    EXPECT_EQ(reply.errorKind, Err::Connect) << reply.error;
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_FALSE(reply.error.empty());
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched) {
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "http://", "127.0.0.1/ok"}) {
        HttpRequest r;
        r.url = url;
        const HttpResponse reply = fetch(r);
        EXPECT_EQ(reply.errorKind, Err::BadUrl) << url;
        EXPECT_FALSE(reply.succeeded) << url;
    }
    EXPECT_EQ(server.requests(), 0);
    HttpRequest upper;
    upper.url = "HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok";  // schemes ignore case
    EXPECT_TRUE(fetch(upper).succeeded);
}

// A stuck transfer must not hold up the others.
TEST_F(HttpClientTest, TransfersRunSideBySide) {
    int okReplies = 0;
    bool silentReplied = false;
    client()->send(get("/silent", 30000), [&](const HttpResponse&) { silentReplied = true; });
    for (int i = 0; i < 4; ++i) client()->send(get("/ok"), [&](const HttpResponse& r) { okReplies += r.succeeded; });
    EXPECT_TRUE(pumpUntil([&] { return okReplies == 4; }));
    EXPECT_FALSE(silentReplied);
    EXPECT_EQ(client()->pendingCount(), 1u);
}

TEST_F(HttpClientTest, CancelledCallbacksNeverRunEvenWhenTheReplyIsQueued) {
    int calls = 0;
    const unsigned stuck = client()->send(get("/silent", 30000), [&](const HttpResponse&) { ++calls; });
    client()->cancel(stuck);
    EXPECT_EQ(client()->pendingCount(), 0u);

    // Wait (without running frames) until the reply sits in the main queue, then cancel all.
    client()->send(get("/ok"), [&](const HttpResponse&) { ++calls; });
    MainQueue* queue = Director::getInstance()->getMainQueue();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (queue->size() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(queue->size(), 1u);
    client()->cancelAll();
    frames(3);
    EXPECT_EQ(calls, 0);

    // The client keeps working afterwards.
    EXPECT_TRUE(fetch(get("/ok")).succeeded);
}

TEST_F(HttpClientTest, ShutdownDropsInFlightTransfersAndTheClientStartsAgain) {
    bool called = false;
    client()->send(get("/silent", 60000), [&](const HttpResponse&) { called = true; });
    EXPECT_TRUE(pumpUntil([&] { return server.requests() == 1; }));
    client()->shutdown();  // must return without waiting for the 60 s timeout
    frames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(client()->pendingCount(), 0u);
    EXPECT_TRUE(fetch(get("/ok")).succeeded);
}

TEST_F(HttpClientTest, CallbackMaySendAgain) {
    std::string second;
    client()->send(get("/missing"), [&](const HttpResponse&) {
        client()->send(get("/ok"), [&](const HttpResponse& r) { second = r.body; });
    });
    EXPECT_TRUE(pumpUntil([&] { return !second.empty(); }));
    EXPECT_EQ(second, "hello salon");
}
