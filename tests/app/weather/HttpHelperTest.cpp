#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/weather/HttpHelper.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/media/Base64.h"
#include "engine/media/PictureCodec.h"
#include "engine/net/WebSystem.h"
#include "testsupport/TestServer.h"
#include "testsupport/WeatherStandIn.h"

using globelens::HttpHelper;
using testsupport::HttpReply;
using testsupport::TestServer;

namespace {

// A scene with one HttpHelper, web requests through the frame loop to a loopback server.
struct Helper : ::testing::Test {
    TestServer server;
    engine::Engine eng;
    std::shared_ptr<engine::net::WebSystem> web;
    HttpHelper* helper = nullptr;
    std::optional<std::string> succeeded, failed;
    std::optional<double> answeredAt;

    void SetUp() override {
        engine::net::WebClientSettings settings;
        settings.extraCaFile = server.caFile();
        web = std::make_shared<engine::net::WebSystem>(settings);
        eng.addSystem(web);
        eng.scenes().add("Weather",
                         [](engine::Scene& s) { s.createNode("Http").addComponent<HttpHelper>(); });
        eng.loadScene("Weather");
        eng.step();
        helper = HttpHelper::GetInstance();
        ASSERT_NE(helper, nullptr);
    }

    HttpHelper::TextCallback onSuccess() {
        return [this](const std::string& t) {
            succeeded = t;
            answeredAt = eng.time();
        };
    }
    HttpHelper::TextCallback onFail() {
        return [this](const std::string& t) {
            failed = t;
            answeredAt = eng.time();
        };
    }
    // Frames with a wait on the sockets between them, until `done` or 2000 frames.
    template <typename F>
    void waitFor(F done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            web->client().pollFor(std::chrono::milliseconds(5));
            eng.step();
        }
    }
    void runSeconds(double s) {
        const double end = eng.time() + s;
        while (eng.time() < end)
            eng.step();
    }
    bool answered() const { return succeeded || failed; }
};

}  // namespace

TEST_F(Helper, PostWithoutAFormGetsAndWithOneSendsTheFields) {
    server.route("/f", [](const testsupport::HttpRequest& r) {
        return HttpReply::text(r.method + " " + r.body);
    });
    helper->Post(server.url("/f"), std::nullopt, onSuccess(), onFail());
    waitFor([&] { return answered(); });
    EXPECT_EQ(succeeded, "GET ");
    succeeded.reset();
    helper->Post(server.url("/f"), engine::net::FormFields{{"city", "成都"}}, onSuccess(),
                 onFail());
    waitFor([&] { return answered(); });
    EXPECT_EQ(succeeded, "POST city=%E6%88%90%E9%83%BD");
    EXPECT_FALSE(failed);
}

TEST_F(Helper, FailuresCarryTheNetworkPrefix) {
    server.route("/missing", HttpReply::withStatus(404, "no"));
    helper->Post(server.url("/missing"), std::nullopt, onSuccess(), onFail());
    waitFor([&] { return answered(); });
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, "网络异常：HTTP 404");

    failed.reset();
    TestServer closed;
    const std::string refused = closed.url("/x");
    closed.stop();
    helper->Post(refused, std::nullopt, onSuccess(), onFail());
    waitFor([&] { return answered(); });
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->starts_with("网络异常：")) << *failed;
    EXPECT_GT(failed->size(), std::string("网络异常：").size());
}

TEST_F(Helper, AStallOfMoreThanFifteenSecondsTimesOut) {
    server.route("/stall", HttpReply::stalled());
    helper->Post(server.url("/stall"), std::nullopt, onSuccess(), onFail());
    const double sent = eng.time();
    waitFor([&] { return !server.requests().empty(); });
    runSeconds(15 - (eng.time() - sent) - 0.05);
    EXPECT_FALSE(answered());
    runSeconds(0.2);
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, "连接超时");
    EXPECT_GT(*answeredAt - sent, 15.0);
    EXPECT_LT(*answeredAt - sent, 15.1);
    EXPECT_EQ(web->client().activeCount(), 0u);
}

TEST_F(Helper, BytesOfAReplyOfUnknownLengthCountAsProgress) {
    // Nothing for 10 s, then the first half of a body without a length, then 10 s more.
    auto first = std::make_shared<testsupport::Gate>();
    auto second = std::make_shared<testsupport::Gate>();
    server.route("/slow", [first, second](const testsupport::HttpRequest&) {
        first->wait();
        HttpReply reply =
            HttpReply::paused(std::string(64, 'a') + std::string(64, 'b'), 64, second);
        reply.announceLength = false;
        return reply;
    });
    helper->Post(server.url("/slow"), std::nullopt, onSuccess(), onFail());
    waitFor([&] { return !server.requests().empty(); });
    runSeconds(10);
    first->open();
    int frames = 0;
    waitFor([&] { return ++frames > 60; });
    runSeconds(10);
    EXPECT_FALSE(answered()) << failed.value_or("");
    second->open();
    waitFor([&] { return answered(); });
    ASSERT_TRUE(succeeded) << failed.value_or("");
    EXPECT_EQ(succeeded->size(), 128u);
}

TEST_F(Helper, WithoutAFailureCallbackThereIsNoTimeOut) {
    server.route("/stall", HttpReply::stalled());
    helper->Post(server.url("/stall"), std::nullopt, onSuccess(), nullptr);
    waitFor([&] { return !server.requests().empty(); });
    runSeconds(30);
    EXPECT_FALSE(answered());
    EXPECT_EQ(web->client().activeCount(), 1u);
}

TEST_F(Helper, LeavingTheSceneDropsTheRepliesInFlight) {
    auto gate = std::make_shared<testsupport::Gate>();
    server.route("/late", HttpReply::paused("late reply", 2, gate));
    helper->Post(server.url("/late"), std::nullopt, onSuccess(), onFail());
    waitFor([&] { return !server.requests().empty(); });
    eng.scenes().add("Other", [](engine::Scene& s) { s.createNode("Nothing"); });
    eng.loadScene("Other");
    eng.step();
    gate->open();
    waitFor([&] { return web->client().activeCount() == 0; });
    runSeconds(20);
    EXPECT_FALSE(answered());
    EXPECT_EQ(HttpHelper::GetInstance(), nullptr);
}

TEST_F(Helper, PicAsksForAScaledCopyAndHandsOverThePicture) {
    EXPECT_EQ(HttpHelper::resizedAddress("https://h/p.jpg?v=1", 300),
              "https://h/p.jpg?v=1&x-oss-process=image/resize,m_lfit,h_300,w_300");
    engine::Picture picture(3, 2);
    const auto png = engine::encodePng(picture);
    server.route("/p.png", HttpReply::binary(std::string(png.begin(), png.end())));
    std::optional<engine::Picture> got;
    helper->Pic(
        server.url("/p.png?v=1"), 300, [&](const engine::Picture& p) { got = p; }, onFail());
    waitFor([&] { return got || failed; });
    ASSERT_TRUE(got) << failed.value_or("");
    EXPECT_EQ(got->width(), 3);
    EXPECT_EQ(server.requests().at(0).query, "v=1&x-oss-process=image/resize,m_lfit,h_300,w_300");
}

TEST(HttpHelperBase64, TheCleanUpAcceptsWhatSendersMangle) {
    engine::Picture picture(4, 4);
    const auto png = engine::encodePng(picture);
    const std::string plain = engine::base64Encode(png);
    std::string spaced = plain;
    for (char& c : spaced)
        if (c == '+')
            c = ' ';
    std::string unpadded = plain;
    while (unpadded.back() == '=')
        unpadded.pop_back();
    for (const std::string& text :
         {"  data:image/jpeg;base64," + plain + "\n", spaced, unpadded, "%" + plain + ","})
        EXPECT_EQ(HttpHelper::cleanBase64(text), plain) << text;
    EXPECT_EQ(HttpHelper::cleanBase64("YQ"), "YQ==");
}

TEST(WeatherStandIn, AnswersAndFailsAsTheServiceDoes) {
    testsupport::WeatherStandIn service("Tq7Kx2Lm9Pq4Rs8W");
    engine::Engine eng;
    engine::net::WebClientSettings settings;
    settings.extraCaFile = service.caFile();
    auto web = std::make_shared<engine::net::WebSystem>(settings);
    eng.addSystem(web);
    const std::string forecast = "/104.0667,30.66667/daily.json";
    const struct {
        std::string path;
        long status;
        std::string body;  // a part of it
    } cases[] = {
        {"v2.5/Tq7Kx2Lm9Pq4Rs8W" + forecast, 200, "\"location\":[30.6667,104.067]"},
        {"v2.5/WrongKey00000000" + forecast, 400,
         "{\"status\":\"failed\",\"error\":\"token is invalid\"}"},
        {"v2.5/Tq7Kx2Lm9Pq4Rs8W/north,30/daily.json", 422, "invalid"},
        {"v2.5/Tq7Kx2Lm9Pq4Rs8W/200,30/daily.json", 422, "invalid"},
    };
    for (const auto& c : cases) {
        auto request = web->client().get(service.root() + c.path);
        while (!request.isDone())
            web->client().pollFor(std::chrono::milliseconds(5));
        EXPECT_EQ(request.statusCode(), c.status) << c.path;
        EXPECT_NE(request.text().find(c.body), std::string::npos) << request.text();
    }
    service.setMode(testsupport::WeatherStandIn::Mode::RateLimited);
    auto limited = web->client().get(service.root() + "v2.5/Tq7Kx2Lm9Pq4Rs8W" + forecast);
    while (!limited.isDone())
        web->client().pollFor(std::chrono::milliseconds(5));
    EXPECT_EQ(limited.statusCode(), 429);
    EXPECT_EQ(limited.responseHeader("Retry-After"), "60");
}
