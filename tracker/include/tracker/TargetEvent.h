#pragma once

#include <cstdint>
#include <string>

#include "tracker/Pose.h"

namespace tracker {

using DatasetId = int;

struct TargetEvent {
    enum class Kind { Found, Lost };
    Kind kind = Kind::Found;
    DatasetId dataset = 0;
    std::string name;
    // The smoothed pose at the event; for Lost, the last pose the target had.
    Pose pose;
    std::uint64_t frameIndex = 0;
};

const char* toString(TargetEvent::Kind kind);

}  // namespace tracker
