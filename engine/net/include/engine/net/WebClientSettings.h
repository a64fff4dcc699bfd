#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace engine::net {

// Client-wide choices. Certificate checking is always on and cannot be switched off.
struct WebClientSettings {
    // A PEM file of certificates trusted in addition to the system's (tests use one made at
    // test time). Empty for none. A file that cannot be read or holds no certificate throws.
    std::string extraCaFile;
    // Redirects followed per request; one more is a network error. An https request is only
    // redirected to https.
    int maxRedirects = 5;
    std::chrono::milliseconds connectTimeout{15000};
    // A request not done after this long fails as timed out; zero for no limit.
    std::chrono::milliseconds timeout{0};
    // A request that receives fewer than lowSpeedBytes a second over lowSpeedTime fails as
    // timed out; zero bytes for no limit.
    std::size_t lowSpeedBytes = 0;
    std::chrono::milliseconds lowSpeedTime{30000};
    // The largest reply body a request keeps unless its options say otherwise: replies are
    // held in memory.
    std::size_t maxReplyBytes = 8u << 20;
    // What the time limits are measured with; empty for the steady clock. Tests pass their own.
    std::function<std::chrono::steady_clock::time_point()> clock;
    std::string userAgent = "GlobeLens";
};

}  // namespace engine::net
