#pragma once

#include <cstdint>

#include "tracker/Image.h"

namespace tracker {

// One camera picture with the time it was taken, in seconds on the source's own clock.
struct Frame {
    Image image;
    double timestamp = 0.0;
    std::uint64_t index = 0;
};

}  // namespace tracker
