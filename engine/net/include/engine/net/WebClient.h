#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/RequestOptions.h"
#include "engine/net/UrlEncoding.h"
#include "engine/net/WebClientSettings.h"
#include "engine/net/WebRequest.h"

namespace engine::net {

// Makes web requests (HTTP and HTTPS only) and drives them from the main thread. Nothing runs
// in the background: call poll() once per frame and the requests advance by whatever the sockets
// allow, without waiting. Destroying the client aborts the requests still running.
class WebClient {
  public:
    explicit WebClient(WebClientSettings settings = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    WebRequest get(const std::string& url, const RequestOptions& options = {});
    // An application/x-www-form-urlencoded POST of the fields.
    WebRequest postForm(const std::string& url, const FormFields& fields,
                        const RequestOptions& options = {});

    // Advances every running request without blocking.
    void poll();
    // Like poll(), but first waits up to maxWait for socket activity; returns at once when no
    // request runs. For tests and tools, not for a frame loop.
    void pollFor(std::chrono::milliseconds maxWait);

    // Requests started and not yet done.
    std::size_t activeCount() const;

    struct Impl;

  private:
    WebRequest start(const std::string& url, const std::string* formBody,
                     const RequestOptions& options);
    void collectFinished();
    // Fails the requests past their deadline or below their slowest pace.
    void enforceTimeLimits();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
