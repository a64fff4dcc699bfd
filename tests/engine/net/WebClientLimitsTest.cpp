#include <gtest/gtest.h>

#include <chrono>

#include "Pump.h"
#include "engine/Log.h"
#include "engine/net/WebClient.h"
#include "testsupport/TestServer.h"

using engine::net::RequestOptions;
using engine::net::WebClient;
using engine::net::WebClientSettings;
using engine::net::WebResult;
using testsupport::Gate;
using testsupport::HttpReply;
using testsupport::TestServer;
using namespace std::chrono_literals;

namespace {

struct SizeCase {
    const char* name;
    HttpReply reply;
    // The request's own cap; zero leaves the client's (1000 bytes here).
    std::size_t maxBytes;
    bool fails;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

HttpReply unannounced(std::string body) {
    HttpReply reply = HttpReply::binary(std::move(body));
    reply.announceLength = false;
    return reply;
}

const SizeCase sizeCases[] = {
    {"AnnouncedAboveTheClientsCap", HttpReply::binary(std::string(1001, 'x')), 0, true},
    {"SentAboveTheClientsCap", unannounced(std::string(1001, 'x')), 0, true},
    {"EndlessBody", HttpReply::endlessly(std::string(4096, 'x')), 0, true},
    {"AtTheCap", unannounced(std::string(1000, 'x')), 0, false},
    {"AboveTheRequestsCap", unannounced(std::string(300, 'x')), 200, true},
    {"BelowARaisedCap", HttpReply::binary(std::string(5000, 'x')), 8000, false},
};

class ReplySize : public ::testing::TestWithParam<SizeCase> {};

}  // namespace

TEST_P(ReplySize, AReplyBeyondItsCapFailsAndKeepsNothing) {
    TestServer server{TestServer::Transport::Http};
    server.route("/body", GetParam().reply);
    WebClientSettings settings;
    settings.maxReplyBytes = 1000;
    WebClient client(settings);
    RequestOptions options;
    options.maxBytes = GetParam().maxBytes;
    engine::ScopedLogCapture log;
    auto request = client.get(server.url("/body"), options);
    ASSERT_TRUE(pumpUntilDone(client, request));
    if (!GetParam().fails) {
        EXPECT_TRUE(request.succeeded()) << request.errorText();
        return;
    }
    const std::size_t cap = GetParam().maxBytes ? GetParam().maxBytes : 1000;
    EXPECT_EQ(request.result(), WebResult::NetworkError);
    EXPECT_EQ(request.errorText(), "the reply is larger than " + std::to_string(cap) + " bytes");
    EXPECT_TRUE(request.bytes().empty());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplySize, ::testing::ValuesIn(sizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Clients whose time limits run on a clock the test moves, and a trickle to fetch: a few bytes,
// then nothing until the gate opens (at the end of the test).
struct PacedClient : ::testing::Test {
    TestServer server{TestServer::Transport::Http};
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::chrono::steady_clock::time_point now{};

    PacedClient() { server.route("/trickle", HttpReply::paused(std::string(64, 't'), 16, gate)); }
    ~PacedClient() override { gate->open(); }

    WebClientSettings paced(std::size_t lowSpeedBytes) {
        WebClientSettings settings;
        settings.timeout = 300s;
        settings.lowSpeedBytes = lowSpeedBytes;
        settings.lowSpeedTime = 30s;
        settings.clock = [this] { return now; };
        return settings;
    }

    // Moves the clock on in steps, polling after each, and says whether the request is done.
    bool doneAfter(WebClient& client, const engine::net::WebRequest& request,
                   std::chrono::seconds step, int steps) {
        for (int i = 0; i < steps; ++i) {
            now += step;
            client.poll();
        }
        return request.isDone();
    }
};

}  // namespace

TEST_F(PacedClient, ATrickleFailsAtTheLowSpeedLimit) {
    WebClient client(paced(512));
    engine::ScopedLogCapture log;
    auto request = client.get(server.url("/trickle"));
    ASSERT_TRUE(pumpUntil(client, [&] { return request.bytesReceived() == 16; }));
    EXPECT_FALSE(doneAfter(client, request, 29s, 1));
    ASSERT_TRUE(doneAfter(client, request, 2s, 1));
    EXPECT_EQ(request.result(), WebResult::NetworkError);
    EXPECT_TRUE(request.timedOut());
    EXPECT_EQ(request.errorText(), "timed out: fewer than 512 bytes a second came for 30 s");
    EXPECT_TRUE(request.bytes().empty());
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(PacedClient, ARequestPastItsOverallTimeOutFails) {
    WebClient client(paced(0));
    auto request = client.get(server.url("/trickle"));
    ASSERT_TRUE(pumpUntil(client, [&] { return request.bytesReceived() == 16; }));
    EXPECT_FALSE(doneAfter(client, request, 10s, 29));
    ASSERT_TRUE(doneAfter(client, request, 10s, 1));
    EXPECT_TRUE(request.timedOut());
    EXPECT_EQ(request.errorText(), "timed out: not done in the time allowed");
    // A request's own time-out comes first.
    RequestOptions quick;
    quick.timeout = 5s;
    auto second = client.get(server.url("/trickle"), quick);
    EXPECT_TRUE(doneAfter(client, second, 6s, 1));
}
