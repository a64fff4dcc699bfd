#pragma once

#include <functional>
#include <utility>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace testsupport {

// Runs a piece of test code inside a frame (in an update), where destruction waits for the
// frame's end, as it does for app code.
struct DuringFrame : engine::Component {
    std::function<void()> work;
    void onUpdate() override {
        if (auto w = std::exchange(work, nullptr))
            w();
    }
};

// Steps one frame with `work` run in its update; the helper node goes again afterwards.
inline void duringFrame(engine::Engine& eng, std::function<void()> work) {
    engine::Node& n = eng.createNode("DuringFrame");
    n.addComponent<DuringFrame>().work = std::move(work);
    eng.step();
    eng.destroy(n);
}

}  // namespace testsupport
