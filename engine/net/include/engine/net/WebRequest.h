#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/WebResult.h"

namespace engine::net {

// One web request, made by WebClient::get or WebClient::postForm and advanced by the client's
// poll(). The handle owns the transfer: destroying it while the request runs cancels it.
// Every query stays valid after the request is done, aborted, or its client is destroyed; the
// default-constructed handle is a done, aborted request with nothing received.
class WebRequest {
  public:
    WebRequest();
    ~WebRequest();
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const;
    WebResult result() const;
    bool succeeded() const { return result() == WebResult::Success; }

    // Status of the last reply received (after redirects), 0 when there was none.
    long statusCode() const;
    // Empty on success; otherwise "HTTP 404" for an HTTP error, the transfer library's message
    // for a network error, "aborted" for a cancelled request.
    const std::string& errorText() const;
    // True when the request ended because its timeout ran out.
    bool timedOut() const;

    // Fraction of the reply body received, 0 to 1; 1 once a request has succeeded or ended with
    // a complete HTTP error reply. While a reply of unknown length arrives it stays 0, so watch
    // bytesReceived() to see such a download move.
    float downloadProgress() const;
    std::uint64_t bytesReceived() const;
    // Fraction of the request body sent, 0 to 1; a request without a body reports 1.
    float uploadProgress() const;
    std::uint64_t bytesSent() const;

    // The reply body as received so far (the whole body once done).
    std::span<const std::uint8_t> bytes() const;
    std::string_view text() const;

    // Headers of the last reply, names as sent; lookup ignores case.
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const;
    std::optional<std::string> responseHeader(std::string_view name) const;

    // Cancels a running request: it becomes done with WebResult::Aborted and keeps what it had
    // received. Does nothing once the request is done.
    void abort();

    struct State;

  private:
    friend class WebClient;
    explicit WebRequest(std::unique_ptr<State> state);
    const State& view() const;
    std::unique_ptr<State> state_;
};

}  // namespace engine::net
