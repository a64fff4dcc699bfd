#pragma once

namespace engine {

// A colour with components 0..1 and straight alpha, as materials and scene files give it.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace engine
