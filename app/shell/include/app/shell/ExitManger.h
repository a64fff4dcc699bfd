#pragma once

#include "engine/Component.h"

namespace globelens {

// The exit scene's one component: when the scene starts, it hands the app back to its host.
class ExitManger : public engine::Component {
  protected:
    void onStart() override;
};

}  // namespace globelens
