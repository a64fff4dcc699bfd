#pragma once

#include <optional>

#include "engine/math/Vector.h"

namespace engine {

class Camera;
class Node;

// A box on the screen, in pixels.
struct ScreenBox {
    Vec2 min;
    Vec2 max;
};

// Where `camera` draws the node's shown renderers (active, enabled, not fully transparent), it
// and its children's: the screen box round the corners of their world bounds. Nullopt when it
// has none.
std::optional<ScreenBox> drawnScreenBox(const Node& node, const Camera& camera);

}  // namespace engine
