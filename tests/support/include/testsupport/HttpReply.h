#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/Gate.h"

namespace testsupport {

// What the test server sends back for one request, including scripted failures. The default is
// a complete "200 OK" with an empty body, after which the server closes the connection.
struct HttpReply {
    enum class Ending {
        Close,  // orderly close (TLS close-notify, then FIN)
        Reset,  // abortive close: the client sees a connection reset
    };

    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Content-Length to announce instead of the body's size.
    std::optional<std::size_t> contentLength;
    // Without a length the body ends where the connection closes.
    bool announceLength = true;
    // Body bytes sent before the ending; the whole body when unset.
    std::optional<std::size_t> sendOnly;
    Ending ending = Ending::Close;
    // When set, the server stops after gateAfter body bytes until the gate opens.
    std::shared_ptr<Gate> gate;
    std::size_t gateAfter = 0;
    // The body is sent again and again, without a length, until the client goes away.
    bool endless = false;

    static HttpReply text(std::string body, std::string contentType = "text/plain; charset=utf-8");
    static HttpReply binary(std::string bytes);
    static HttpReply withStatus(int status, std::string body);
    static HttpReply redirect(int status, std::string location);
    // Announces declaredLength, sends the body (shorter) and closes in order.
    static HttpReply truncated(std::string body, std::size_t declaredLength);
    // Sends the first bytesBeforeReset bytes of the body, then resets the connection.
    static HttpReply resetAfter(std::string body, std::size_t bytesBeforeReset);
    // Sends the headers, then nothing until the server stops.
    static HttpReply stalled();
    // Sends `chunk` over and over for ever.
    static HttpReply endlessly(std::string chunk);
    // Sends the first `after` body bytes, then waits for the gate before the rest.
    static HttpReply paused(std::string body, std::size_t after, std::shared_ptr<Gate> gate);
};

}  // namespace testsupport
