#pragma once

#include <functional>
#include <string>

#include "engine/permissions/PermissionAnswer.h"

namespace engine {

// The system's runtime-permission facility, as an engine service. A request is answered through
// its callback, on the main thread: at once when the answer is known (a permission already
// granted, a platform without questions), or later, after the user has answered a dialog.
class Permissions {
  public:
    using Answer = std::function<void(PermissionAnswer)>;

    virtual ~Permissions() = default;

    // `permission` is the platform's name for it ("android.permission.RECORD_AUDIO").
    virtual void request(const std::string& permission, Answer answer) = 0;
    // Shows the system's settings page of this app, where refused permissions can be granted.
    virtual void openAppSettings() = 0;
};

}  // namespace engine
