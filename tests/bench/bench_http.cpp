// Round trip of one GET against a loopback server: send() to the callback on the main thread,
// with the frame loop pumped as fast as it goes (real frames add up to one interval on top).
#include <benchmark/benchmark.h>

#include "LoopbackHttpServer.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

static void BM_LoopbackGet(benchmark::State& state) {
    salon_test::LoopbackHttpServer server;
    eng::HttpClient* client = eng::HttpClient::getInstance();
    eng::Director* director = eng::Director::getInstance();
    eng::HttpRequest request;
    request.url = server.url("/ok");
    for (auto _ : state) {
        bool done = false;
        client->send(request, [&](const eng::HttpResponse& r) { done = r.succeeded; });
        while (!done) director->mainLoop(0);
    }
    client->shutdown();
}
BENCHMARK(BM_LoopbackGet)->Unit(benchmark::kMicrosecond);
