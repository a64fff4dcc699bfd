#pragma once

#include <chrono>
#include <utility>

#include "engine/System.h"
#include "engine/net/WebClient.h"

namespace engine::net {

// Puts a web client into the frame loop: its requests advance once per frame, before components
// start and update. Routines reach it through engine.system<WebSystem>() and wait with
// co_await until([&] { return request.isDone(); }).
class WebSystem : public System {
  public:
    explicit WebSystem(WebClientSettings settings = {}) : client_(std::move(settings)) {}

    WebClient& client() { return client_; }
    void onFrameBegin(Engine& engine) override;

    // For clocks that run faster than real time (headless runs): while a request is in flight,
    // a frame waits until real time has caught up with game time, so a time limit counted in
    // game time gives a real server as long as it would get on a device.
    void keepPaceWithRealTime(bool on) { keepPace_ = on; }

  private:
    using Steady = std::chrono::steady_clock;

    WebClient client_;
    bool keepPace_ = false;
    // Game time and real time when requests began to be in flight.
    bool paced_ = false;
    double gameStart_ = 0;
    Steady::time_point realStart_;
};

}  // namespace engine::net
