#pragma once

#include "engine/permissions/Permissions.h"

namespace engine {

// The desktop has no runtime permissions: everything is granted at once.
class DesktopPermissions : public Permissions {
  public:
    void request(const std::string& permission, Answer answer) override;
    // There is no settings page to show.
    void openAppSettings() override {}
};

}  // namespace engine
