#include "tracker/TargetEvent.h"

namespace tracker {

const char* toString(TargetEvent::Kind kind) {
    return kind == TargetEvent::Kind::Found ? "found" : "lost";
}

}  // namespace tracker
