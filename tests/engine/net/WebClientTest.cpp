#include <gtest/gtest.h>

#include <algorithm>

#include "Pump.h"
#include "engine/Log.h"
#include "engine/net/WebClient.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestServer.h"

using engine::net::FormFields;
using engine::net::RequestOptions;
using engine::net::WebClient;
using engine::net::WebClientSettings;
using engine::net::WebResult;
using testsupport::Gate;
using testsupport::HttpReply;
using testsupport::HttpRequest;
using testsupport::TestServer;

namespace {

WebClientSettings trusting(const TestServer& server) {
    WebClientSettings settings;
    settings.extraCaFile = server.caFile();
    return settings;
}

std::string patternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

class WebClientTest : public ::testing::Test {
  protected:
    TestServer server;
    WebClient client{trusting(server)};
};

}  // namespace

TEST_F(WebClientTest, GetsTextAndBinaryConcurrentlyOverVerifiedHttps) {
    const std::string binary = patternBytes(300 * 1024);
    server.route("/hello", HttpReply::text("你好, GlobeLens"));
    server.route("/data.bin", HttpReply::binary(binary));

    RequestOptions options;
    options.headers = {{"Accept", "text/plain"}, {"X-Trace", "t1"}};
    auto text = client.get(server.url("/hello?lang=zh"), options);
    auto data = client.get(server.url("/data.bin"));
    EXPECT_EQ(client.activeCount(), 2u);
    ASSERT_TRUE(pumpUntil(client, [&] { return text.isDone() && data.isDone(); }));

    EXPECT_EQ(text.result(), WebResult::Success) << text.errorText();
    EXPECT_EQ(text.statusCode(), 200);
    EXPECT_EQ(text.text(), "你好, GlobeLens");
    EXPECT_TRUE(text.errorText().empty());
    EXPECT_EQ(text.responseHeader("content-type"), "text/plain; charset=utf-8");

    ASSERT_EQ(data.result(), WebResult::Success) << data.errorText();
    ASSERT_EQ(data.bytes().size(), binary.size());
    EXPECT_TRUE(std::equal(data.bytes().begin(), data.bytes().end(),
                           reinterpret_cast<const std::uint8_t*>(binary.data())));
    EXPECT_EQ(data.bytesReceived(), binary.size());
    EXPECT_EQ(data.downloadProgress(), 1.0f);
    EXPECT_EQ(data.uploadProgress(), 1.0f);
    EXPECT_EQ(client.activeCount(), 0u);

    const auto requests = server.requests();
    const auto hello = std::find_if(requests.begin(), requests.end(),
                                    [](const HttpRequest& r) { return r.path == "/hello"; });
    ASSERT_NE(hello, requests.end());
    EXPECT_EQ(hello->method, "GET");
    EXPECT_EQ(hello->query, "lang=zh");
    EXPECT_EQ(hello->header("X-Trace"), "t1");
    EXPECT_EQ(hello->header("Accept"), "text/plain");
    EXPECT_EQ(hello->header("User-Agent"), "GlobeLens");
}

TEST_F(WebClientTest, PostsUrlEncodedFormAndReadsTheReply) {
    server.route("/echo",
                 [](const HttpRequest& request) { return HttpReply::text("got " + request.body); });
    // The long field makes curl ask for "100-continue" unless told not to.
    const FormFields fields = {{"city", "北京市"},
                               {"name", "São Paulo & Co"},
                               {"q", "a+b=c 100%"},
                               {"long", std::string(200 * 1024, 'x')}};
    auto request = client.postForm(server.url("/echo"), fields);
    ASSERT_TRUE(pumpUntilDone(client, request));

    ASSERT_EQ(request.result(), WebResult::Success) << request.errorText();
    const std::string body = engine::net::formEncode(fields);
    EXPECT_EQ(request.text(), "got " + body);
    EXPECT_EQ(request.uploadProgress(), 1.0f);
    EXPECT_EQ(request.bytesSent(), body.size());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(requests[0].header("Expect").has_value());
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].formFields(), fields);
}

TEST_F(WebClientTest, ProgressIsPartWhileTheReplyIsHeldAndRisesToOne) {
    auto gate = std::make_shared<Gate>();
    const std::string body = patternBytes(64 * 1024);
    server.route("/big", HttpReply::paused(body, 16 * 1024, gate));

    auto request = client.get(server.url("/big"));
    EXPECT_EQ(request.downloadProgress(), 0.0f);
    std::vector<float> seen;
    ASSERT_TRUE(pumpUntil(client, [&] {
        seen.push_back(request.downloadProgress());
        return request.bytesReceived() == 16 * 1024;
    }));
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.result(), WebResult::Pending);
    EXPECT_FLOAT_EQ(request.downloadProgress(), 0.25f);

    gate->open();
    ASSERT_TRUE(pumpUntil(client, [&] {
        seen.push_back(request.downloadProgress());
        return request.isDone();
    }));
    EXPECT_EQ(request.result(), WebResult::Success) << request.errorText();
    EXPECT_EQ(request.downloadProgress(), 1.0f);
    EXPECT_EQ(request.text(), body);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(WebClientTest, ReplyOfUnknownLengthShowsBytesButNoFractionUntilDone) {
    auto gate = std::make_shared<Gate>();
    HttpReply reply = HttpReply::paused(patternBytes(32 * 1024), 8 * 1024, gate);
    reply.announceLength = false;
    server.route("/stream", reply);

    auto request = client.get(server.url("/stream"));
    ASSERT_TRUE(pumpUntil(client, [&] { return request.bytesReceived() == 8 * 1024; }));
    EXPECT_EQ(request.downloadProgress(), 0.0f);
    gate->open();
    ASSERT_TRUE(pumpUntilDone(client, request));
    EXPECT_EQ(request.result(), WebResult::Success) << request.errorText();
    EXPECT_EQ(request.bytesReceived(), 32u * 1024);
    EXPECT_EQ(request.downloadProgress(), 1.0f);
}

TEST_F(WebClientTest, FollowsRedirectsAndReportsTheFinalReply) {
    server.route("/old", HttpReply::redirect(302, "/middle"));
    server.route("/middle", HttpReply::redirect(301, server.url("/new")));
    server.route("/new", HttpReply::text("arrived"));

    auto request = client.get(server.url("/old"));
    ASSERT_TRUE(pumpUntilDone(client, request));

    EXPECT_EQ(request.result(), WebResult::Success) << request.errorText();
    EXPECT_EQ(request.statusCode(), 200);
    EXPECT_EQ(request.text(), "arrived");
    EXPECT_FALSE(request.responseHeader("Location").has_value());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].path, "/new");
}

TEST_F(WebClientTest, HttpErrorStatusesAreErrorsWithTheirBodyReadable) {
    const struct {
        int status;
        const char* body;
        const char* error;
    } cases[] = {{404, "no such picture", "HTTP 404"},
                 {500, "{\"status\":\"failed\"}", "HTTP 500"},
                 {403, "", "HTTP 403"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/status" + std::to_string(c.status);
        server.route(path, HttpReply::withStatus(c.status, c.body));
        auto request = client.get(server.url(path));
        ASSERT_TRUE(pumpUntilDone(client, request));
        EXPECT_EQ(request.result(), WebResult::HttpError);
        EXPECT_FALSE(request.succeeded());
        EXPECT_EQ(request.statusCode(), c.status);
        EXPECT_EQ(request.errorText(), c.error);
        EXPECT_EQ(request.text(), c.body);
        EXPECT_EQ(request.downloadProgress(), 1.0f);
    }
}

TEST_F(WebClientTest, FailuresAreLoggedWithoutPathOrQuery) {
    server.route("/v2.5/K3yK3yK3yK3yK3y0/116.4,39.9/broken.json", HttpReply::resetAfter("x", 0));
    engine::ScopedLogCapture capture;

    RequestOptions options;
    options.label = "weather";
    auto missing =
        client.get(server.url("/v2.5/K3yK3yK3yK3yK3y0/116.4,39.9/daily.json?t=s3cr3t"), options);
    auto broken =
        client.get(server.url("/v2.5/K3yK3yK3yK3yK3y0/116.4,39.9/broken.json?t=s3cr3t"), options);
    ASSERT_TRUE(pumpUntil(client, [&] { return missing.isDone() && broken.isDone(); }));
    ASSERT_EQ(missing.result(), WebResult::HttpError);
    ASSERT_EQ(broken.result(), WebResult::NetworkError);

    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning,
                                 "web request " + server.origin() + " (weather) failed: HTTP 404"));
    ASSERT_EQ(capture.entries().size(), 2u);
    for (const auto& entry : capture.entries()) {
        EXPECT_EQ(entry.text.find("K3yK3y"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("s3cr3t"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("116.4"), std::string::npos) << entry.text;
    }
}

TEST(WebClientSettings, ExtraCaFileMustHoldACertificate) {
    testsupport::TempDir folder;
    WebClientSettings missing;
    missing.extraCaFile = (folder.path() / "absent.pem").string();
    EXPECT_THROW(WebClient{missing}, std::runtime_error);

    WebClientSettings garbage;
    garbage.extraCaFile = folder.write("garbage.pem", "not a certificate\n");
    EXPECT_THROW(WebClient{garbage}, std::runtime_error);
}
