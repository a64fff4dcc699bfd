#pragma once

namespace tracker {

// How well a target is followed. Tracked and Limited (a pose of lower quality, such as one
// held from earlier frames) both count as found.
enum class TrackingStatus { NotTracked, Tracked, Limited };

const char* toString(TrackingStatus status);

inline bool isFound(TrackingStatus status) {
    return status != TrackingStatus::NotTracked;
}

}  // namespace tracker
