#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/net/WebSystem.h"
#include "testsupport/TestServer.h"

using engine::Routine;
using engine::net::WebSystem;
using testsupport::HttpReply;
using testsupport::TestServer;

namespace {

struct Fetcher : engine::Component {
    std::string reply;
    std::uint64_t doneFrame = 0;
};

// The shape an app routine takes: start, wait frame by frame, read.
Routine fetch(Fetcher& self, std::string url) {
    auto request = self.engine().system<WebSystem>()->client().get(url);
    co_await engine::until([&] { return request.isDone(); });
    self.reply = request.succeeded() ? std::string(request.text()) : request.errorText();
    self.doneFrame = self.engine().frameCount();
}

}  // namespace

TEST(WebSystem, RoutineWaitsFrameByFrameUntilTheRequestIsDone) {
    TestServer server;
    server.route("/forecast", HttpReply::text("{\"status\":\"ok\"}", "application/json"));
    engine::Engine eng;
    engine::net::WebClientSettings settings;
    settings.extraCaFile = server.caFile();
    auto web = std::make_shared<WebSystem>(settings);
    eng.addSystem(web);

    auto& fetcher = eng.createNode("fetcher").addComponent<Fetcher>();
    eng.step();
    fetcher.startRoutine("fetch", fetch(fetcher, server.url("/forecast")));
    EXPECT_EQ(web->client().activeCount(), 1u);
    // Between frames the test waits on the sockets instead of spinning.
    for (int round = 0; round < 1000 && fetcher.doneFrame == 0; ++round) {
        web->client().pollFor(std::chrono::milliseconds(10));
        eng.step();
    }
    EXPECT_EQ(fetcher.reply, "{\"status\":\"ok\"}");
    EXPECT_GT(fetcher.doneFrame, 1u);
    EXPECT_EQ(web->client().activeCount(), 0u);
}
