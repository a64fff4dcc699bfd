#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

// Per-request choices. Zero durations mean "no limit of this kind".
struct RequestOptions {
    // Extra request headers, sent as given ("Accept", "application/json").
    std::vector<std::pair<std::string, std::string>> headers;
    // Limit for the whole transfer, redirects included.
    std::chrono::milliseconds timeout{0};
    // Limit for connecting (TCP and TLS); zero takes the client's default.
    std::chrono::milliseconds connectTimeout{0};
    // Shown in log lines instead of the URL's path, which may carry keys ("weather forecast").
    std::string label;
};

}  // namespace engine::net
