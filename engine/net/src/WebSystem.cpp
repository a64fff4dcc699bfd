#include "engine/net/WebSystem.h"

#include "engine/Engine.h"

namespace engine::net {

void WebSystem::onFrameBegin(Engine& engine) {
    client_.poll();
    if (!keepPace_)
        return;
    if (client_.activeCount() == 0) {
        paced_ = false;
        return;
    }
    if (!paced_) {
        paced_ = true;
        gameStart_ = engine.time();
        realStart_ = Steady::now();
        return;
    }
    const auto due = realStart_ + std::chrono::duration_cast<Steady::duration>(
                                      std::chrono::duration<double>(engine.time() - gameStart_));
    // Waiting on the sockets lets the requests advance meanwhile.
    for (auto now = Steady::now(); now < due && client_.activeCount() > 0; now = Steady::now())
        client_.pollFor(std::chrono::ceil<std::chrono::milliseconds>(due - now));
}

}  // namespace engine::net
