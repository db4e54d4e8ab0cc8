// The feed probe against a real server on 127.0.0.1: only a reply with status 200 counts as a
// success, and a reply that comes after its sender has gone is dropped — its handler does not
// run at all, so nothing depends on a sanitizer noticing a call into a freed dialog.
#include <chrono>
#include <thread>

#include "GameTest.h"
#include "LoopbackHttpServer.h"
#include "engine/net/HttpClient.h"
#include "game/promotion/FeedProbe.h"

using namespace salon_test;

namespace {

struct ProbeCase {
    const char* what;
    const char* path;
    bool senderStays;
    bool handled;  ///< the reply handler ran
    bool success;
};

const ProbeCase kProbeCases[] = {
    {"200 is a success", "/ok", true, true, true},
    {"204 is not", "/no-content", true, true, false},
    {"404 is not", "/missing", true, true, false},
    {"a reply after the sender went is dropped", "/ok", false, false, false},
};

class FeedProbeTest : public GameTest {
protected:
    void TearDown() override {
        eng::HttpClient::getInstance()->cancelAll();
        GameTest::TearDown();
    }
    /// Pump frames until the probe's reply has been handed to the main thread and run (bounded
    /// in wall time).
    void settle() {
        for (int i = 0; i < 2500 && eng::HttpClient::getInstance()->pendingCount() > 0; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frames(2);
    }
    LoopbackHttpServer server;
};

}  // namespace

TEST_F(FeedProbeTest, OnlyStatus200SucceedsAndALateReplyIsDropped) {
    for (const ProbeCase& c : kProbeCases) {
        SCOPED_TRACE(c.what);
        settings::set(settings::feedEndpoint, server.url(c.path));
        const int requestsBefore = server.requests();
        eng::RefPtr<eng::Node> sender(eng::Node::create());
        eng::AutoreleasePool::current().drain();  // only `sender` holds the node now
        int calls = 0;
        bool success = false;
        promotion::sendFeedProbe(sender.get(), [&](bool ok) {
            ++calls;
            success = ok;
        });
        if (!c.senderStays) sender.reset();  // gone before any reply can be handled
        settle();
        EXPECT_GT(server.requests(), requestsBefore) << "the probe reached the server";
        EXPECT_EQ(calls, c.handled ? 1 : 0);
        EXPECT_EQ(success, c.success);
    }
}
