#pragma once

#include "engine/Component.h"

namespace globelens {

// Asks for the microphone permission each time the primary pointer goes down, and logs the
// answer; a permission refused for good opens the app's settings page.
class PermissionRequester : public engine::Component {
  public:
    static constexpr const char* kPermission = "android.permission.RECORD_AUDIO";

  protected:
    void onUpdate() override;
};

}  // namespace globelens
