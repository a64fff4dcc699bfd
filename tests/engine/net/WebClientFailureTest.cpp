#include <gtest/gtest.h>

#include <functional>

#include "Pump.h"
#include "engine/Log.h"
#include "engine/net/WebClient.h"
#include "testsupport/TestServer.h"

using engine::net::RequestOptions;
using engine::net::WebClient;
using engine::net::WebClientSettings;
using engine::net::WebRequest;
using engine::net::WebResult;
using testsupport::HttpReply;
using testsupport::TestServer;

namespace {

WebClientSettings trustingCa(const std::string& caFile) {
    WebClientSettings settings;
    settings.extraCaFile = caFile;
    return settings;
}

// Servers and clients every failure case may use: an HTTPS server that the main client trusts,
// a second HTTPS server under another authority, a plain HTTP server, and a stopped one.
struct World {
    TestServer https;
    TestServer other;
    TestServer http{TestServer::Transport::Http};
    TestServer stopped{TestServer::Transport::Http};
    WebClient trusting{trustingCa(https.caFile())};
    WebClient systemOnly;
    WebClient wrongCa{trustingCa(other.caFile())};

    World() {
        const std::string body(64 * 1024, 'b');
        https.route("/hello", HttpReply::text("hello"));
        https.route("/reset", HttpReply::resetAfter(body, 1000));
        https.route("/short", HttpReply::truncated("only part of it", 4096));
        https.route("/stall", HttpReply::stalled());
        https.route("/loop", HttpReply::redirect(302, "/loop"));
        https.route("/downgrade", HttpReply::redirect(302, http.url("/hello")));
        http.route("/hello", HttpReply::text("plain hello"));
        stopped.stop();
    }
};

struct FailureCase {
    const char* name;
    std::function<std::pair<WebClient*, WebRequest>(World&)> start;
    // A piece of the transfer library's message that names the cause.
    const char* cause;
    bool timedOut = false;
};

std::pair<WebClient*, WebRequest> viaTrusting(World& w, const std::string& url,
                                              const RequestOptions& options = {}) {
    return {&w.trusting, w.trusting.get(url, options)};
}

const FailureCase failureCases[] = {
    {"ConnectionResetMidReply", [](World& w) { return viaTrusting(w, w.https.url("/reset")); },
     "reset by peer"},
    {"TruncatedReply", [](World& w) { return viaTrusting(w, w.https.url("/short")); },
     "bytes remaining"},
    {"ConnectionRefused", [](World& w) { return viaTrusting(w, w.stopped.url("/hello")); },
     "Couldn't connect"},
    {"UntrustedCertificate",
     [](World& w) {
         return std::pair{&w.systemOnly, w.systemOnly.get(w.https.url("/hello"))};
     },
     "certificate problem"},
    {"CertificateFromAnotherAuthority",
     [](World& w) {
         return std::pair{&w.wrongCa, w.wrongCa.get(w.https.url("/hello"))};
     },
     "certificate problem"},
    {"HostNameNotInCertificate",
     [](World& w) {
         return viaTrusting(w, "https://localhost:" + std::to_string(w.https.port()) + "/hello");
     },
     "host name 'localhost'"},
    {"StalledReplyTimesOut",
     [](World& w) {
         RequestOptions options;
         options.timeout = std::chrono::milliseconds(300);
         return viaTrusting(w, w.https.url("/stall"), options);
     },
     "timed out", true},
    {"TooManyRedirects", [](World& w) { return viaTrusting(w, w.https.url("/loop")); },
     "redirects followed"},
    {"RedirectFromHttpsToHttp", [](World& w) { return viaTrusting(w, w.https.url("/downgrade")); },
     "\"http\" not supported"},
    {"NonWebScheme", [](World& w) { return viaTrusting(w, "file:///etc/hostname"); },
     "\"file\" not supported"},
    {"MalformedUrl", [](World& w) { return viaTrusting(w, "https://bad host/"); },
     "bad/illegal format"},
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class WebClientFailure : public ::testing::TestWithParam<FailureCase> {};

}  // namespace

TEST_P(WebClientFailure, IsANetworkErrorWithAMessageAndALogLine) {
    World world;
    engine::ScopedLogCapture capture;
    auto [client, request] = GetParam().start(world);
    ASSERT_TRUE(pumpUntilDone(*client, request));

    EXPECT_EQ(request.result(), WebResult::NetworkError) << request.errorText();
    EXPECT_FALSE(request.succeeded());
    EXPECT_NE(request.errorText().find(GetParam().cause), std::string::npos) << request.errorText();
    EXPECT_EQ(request.timedOut(), GetParam().timedOut) << request.errorText();
    EXPECT_LT(request.downloadProgress(), 1.0f);
    EXPECT_EQ(client->activeCount(), 0u);
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(capture.entries()[0].text.ends_with("failed: " + request.errorText()))
        << capture.entries()[0].text;
    // The plain server never answers for the https client.
    EXPECT_TRUE(world.http.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, WebClientFailure, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });
