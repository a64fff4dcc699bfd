#pragma once

#include <chrono>

namespace engine {
class Resources;
}

namespace globelens {

// Bounds on what the app takes in, from the packaged settings file (File/Json/Settings); a
// member that is absent keeps its default, one that is malformed throws engine::JsonError.
struct RuntimeLimits {
    // The largest picture decoded, in pixels a side.
    int maxPictureSide = 8192;
    // A download that takes longer in all is abandoned.
    std::chrono::seconds downloadTimeout{300};
    // A download slower than lowSpeedBytes a second for lowSpeedTime is abandoned.
    long lowSpeedBytes = 512;
    std::chrono::seconds lowSpeedTime{30};

    static RuntimeLimits read(const engine::Resources& resources);
};

}  // namespace globelens
