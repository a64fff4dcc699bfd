#include "engine/permissions/PermissionAnswer.h"

namespace engine {

const char* toString(PermissionAnswer answer) {
    switch (answer) {
        case PermissionAnswer::Granted:
            return "granted";
        case PermissionAnswer::Denied:
            return "denied";
        case PermissionAnswer::DeniedForGood:
            return "denied for good";
    }
    return "unknown";
}

}  // namespace engine
