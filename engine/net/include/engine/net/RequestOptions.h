#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

// Per-request choices. Zero durations mean "no limit of this kind".
struct RequestOptions {
    // Extra request headers, sent as given ("Accept", "application/json").
    std::vector<std::pair<std::string, std::string>> headers;
    // Limit for the whole transfer, redirects included; zero takes the client's default.
    std::chrono::milliseconds timeout{0};
    // The largest reply body kept, in bytes; a longer one (announced or sent) fails the
    // request. Zero takes the client's default.
    std::size_t maxBytes = 0;
    // Limit for connecting (TCP and TLS); zero takes the client's default.
    std::chrono::milliseconds connectTimeout{0};
    // Shown in log lines instead of the URL's path, which may carry keys ("weather forecast").
    std::string label;
};

}  // namespace engine::net
