#include <gtest/gtest.h>

#include <memory>

#include "Pump.h"
#include "engine/net/WebClient.h"
#include "testsupport/TestServer.h"

using engine::net::WebClient;
using engine::net::WebClientSettings;
using engine::net::WebRequest;
using engine::net::WebResult;
using testsupport::HttpReply;
using testsupport::TestServer;

namespace {

class WebRequestLifetime : public ::testing::Test {
  protected:
    WebRequestLifetime() {
        server.route("/stall", HttpReply::stalled());
        server.route("/hello", HttpReply::text("hello"));
    }
    WebClientSettings settings() const {
        WebClientSettings s;
        s.extraCaFile = server.caFile();
        return s;
    }
    // Pumps until the server has the request and its reply headers have arrived.
    void pumpUntilStalled(WebClient& client, const WebRequest& request) {
        ASSERT_TRUE(pumpUntil(
            client, [&] { return request.responseHeader("Content-Length").has_value(); }));
        ASSERT_FALSE(request.isDone());
    }

    TestServer server;
};

}  // namespace

TEST_F(WebRequestLifetime, AbortEndsARunningRequestAndLeavesADoneOneAlone) {
    WebClient client(settings());
    auto stalled = client.get(server.url("/stall"));
    auto finished = client.get(server.url("/hello"));
    pumpUntilStalled(client, stalled);
    ASSERT_TRUE(pumpUntilDone(client, finished));

    stalled.abort();
    finished.abort();
    EXPECT_TRUE(stalled.isDone());
    EXPECT_EQ(stalled.result(), WebResult::Aborted);
    EXPECT_EQ(stalled.errorText(), "aborted");
    EXPECT_EQ(finished.result(), WebResult::Success);
    EXPECT_EQ(finished.text(), "hello");
    EXPECT_EQ(client.activeCount(), 0u);

    client.poll();
    stalled.abort();
    EXPECT_EQ(stalled.result(), WebResult::Aborted);
}

TEST_F(WebRequestLifetime, DroppingOrReplacingAHandleCancelsItsTransfer) {
    WebClient client(settings());
    {
        auto dropped = client.get(server.url("/stall"));
        pumpUntilStalled(client, dropped);
    }
    EXPECT_EQ(client.activeCount(), 0u);

    auto request = client.get(server.url("/stall"));
    pumpUntilStalled(client, request);
    request = client.get(server.url("/hello"));
    EXPECT_EQ(client.activeCount(), 1u);
    ASSERT_TRUE(pumpUntilDone(client, request));
    EXPECT_EQ(request.text(), "hello");
}

TEST_F(WebRequestLifetime, MovedHandleCarriesTheTransfer) {
    WebClient client(settings());
    auto first = client.get(server.url("/hello"));
    WebRequest second = std::move(first);
    ASSERT_TRUE(pumpUntilDone(client, second));
    EXPECT_EQ(second.text(), "hello");

    const WebRequest empty;
    EXPECT_TRUE(empty.isDone());
    EXPECT_EQ(empty.result(), WebResult::Aborted);
    EXPECT_TRUE(empty.bytes().empty());
}

TEST_F(WebRequestLifetime, RequestStaysQueryableAfterItsClientIsGone) {
    auto client = std::make_unique<WebClient>(settings());
    auto stalled = client->get(server.url("/stall"));
    auto finished = client->get(server.url("/hello"));
    pumpUntilStalled(*client, stalled);
    ASSERT_TRUE(pumpUntilDone(*client, finished));

    client.reset();
    EXPECT_TRUE(stalled.isDone());
    EXPECT_EQ(stalled.result(), WebResult::Aborted);
    EXPECT_EQ(stalled.responseHeader("Content-Type"), "application/octet-stream");
    EXPECT_EQ(finished.text(), "hello");
    stalled.abort();
    EXPECT_EQ(stalled.result(), WebResult::Aborted);
}
