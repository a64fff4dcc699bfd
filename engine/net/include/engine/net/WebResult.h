#pragma once

namespace engine::net {

// How a request ended. Pending until it is done.
enum class WebResult {
    Pending,
    Success,       // a reply with a status below 400
    HttpError,     // a complete reply with status 400 or above; its body is still readable
    NetworkError,  // no complete reply: refused, reset, truncated, timed out, TLS failure...
    Aborted,       // cancelled by abort() or by the client going away
};

const char* toString(WebResult result);

}  // namespace engine::net
