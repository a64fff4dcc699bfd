#pragma once

#include <chrono>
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
    std::string userAgent = "GlobeLens";
};

}  // namespace engine::net
