#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/HttpReply.h"
#include "testsupport/HttpRequest.h"

namespace testsupport {

using HttpHandler = std::function<HttpReply(const HttpRequest&)>;

// A loopback HTTP or HTTPS server on 127.0.0.1 and an ephemeral port, serving scripted replies
// from a thread of its own (one more thread per connection). HTTPS uses a certificate for
// 127.0.0.1 issued at start-up by a fresh test authority, whose certificate caFile() names.
// Every reply closes its connection. Unknown paths get 404. Handlers run on server threads.
class TestServer {
  public:
    enum class Transport { Http, Https };

    explicit TestServer(Transport transport = Transport::Https);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Routes match the path without the query; a later route for a path replaces the earlier.
    void route(const std::string& path, HttpReply reply);
    void route(const std::string& path, HttpHandler handler);
    // Answers the paths no route matches (instead of 404).
    void fallback(HttpHandler handler);

    std::uint16_t port() const { return port_; }
    // "https://127.0.0.1:PORT" (or http).
    std::string origin() const;
    // origin() followed by the target ("/path?query").
    std::string url(std::string_view target) const;
    // PEM file of the authority that signed this server's certificate; empty for plain HTTP.
    const std::string& caFile() const { return caFile_; }

    // Requests received so far, in order of arrival.
    std::vector<HttpRequest> requests() const;

    // Stops accepting, releases held replies, closes connections and joins every thread.
    // Called by the destructor; safe to call twice.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint16_t port_ = 0;
    std::string caFile_;
};

}  // namespace testsupport
