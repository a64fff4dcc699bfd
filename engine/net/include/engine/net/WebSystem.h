#pragma once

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
    void onFrameBegin(Engine&) override { client_.poll(); }

  private:
    WebClient client_;
};

}  // namespace engine::net
