#pragma once

#include <chrono>

#include "engine/net/WebClient.h"

// Drives the client until the condition holds, in a bounded number of short socket waits.
template <typename Condition>
bool pumpUntil(engine::net::WebClient& client, Condition condition, int maxRounds = 1000) {
    for (int round = 0; round < maxRounds && !condition(); ++round)
        client.pollFor(std::chrono::milliseconds(10));
    return condition();
}

inline bool pumpUntilDone(engine::net::WebClient& client, const engine::net::WebRequest& request) {
    return pumpUntil(client, [&] { return request.isDone(); });
}
