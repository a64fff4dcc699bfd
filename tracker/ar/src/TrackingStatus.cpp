#include "tracker/ar/TrackingStatus.h"

namespace tracker {

const char* toString(TrackingStatus status) {
    switch (status) {
        case TrackingStatus::NotTracked:
            return "not tracked";
        case TrackingStatus::Tracked:
            return "tracked";
        case TrackingStatus::Limited:
            return "limited";
    }
    return "?";
}

}  // namespace tracker
