#include "engine/permissions/DesktopPermissions.h"

namespace engine {

void DesktopPermissions::request(const std::string&, Answer answer) {
    if (answer)
        answer(PermissionAnswer::Granted);
}

}  // namespace engine
