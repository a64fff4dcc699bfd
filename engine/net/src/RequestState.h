#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"

namespace engine::net {

// Everything a request knows. The curl handle and the link to the client exist only while the
// transfer runs; the rest outlives both.
struct WebRequest::State {
    State() = default;
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    WebClient::Impl* client = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    std::string logName;
    bool done = false;
    WebResult result = WebResult::Pending;
    long status = 0;
    std::string error;
    bool timedOut = false;

    std::string body;
    // Limits: the longest body kept, when the request ends at the latest (time_point::max()
    // for never), and the slowest pace it may receive at.
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::size_t lowSpeedBytes = 0;
    std::chrono::steady_clock::duration lowSpeedTime{};
    // The start of the current pace window and the body size when it started.
    std::chrono::steady_clock::time_point windowStart;
    std::size_t windowBytes = 0;
    std::int64_t expectedLength = -1;
    bool bodyComplete = false;
    std::vector<std::pair<std::string, std::string>> headers;

    std::uint64_t uploadSize = 0;
    std::uint64_t uploaded = 0;

    // Ends the request with the given outcome and frees the transfer.
    void finish(WebResult outcome, std::string errorText);
    // Frees the curl handle, leaving the client first if still in it.
    void releaseTransfer();
};

// Implemented by the client: takes a running request out of its transfer set.
void detachFromClient(WebClient::Impl& client, WebRequest::State& state);

}  // namespace engine::net
