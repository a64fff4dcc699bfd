#include "tracker/ar/FocusMode.h"

namespace tracker {

const char* toString(FocusMode mode) {
    switch (mode) {
        case FocusMode::Normal:
            return "normal";
        case FocusMode::ContinuousAuto:
            return "continuous auto";
        case FocusMode::TriggerAuto:
            return "trigger auto";
        case FocusMode::Infinity:
            return "infinity";
        case FocusMode::Macro:
            return "macro";
    }
    return "?";
}

}  // namespace tracker
