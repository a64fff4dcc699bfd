#pragma once

#include <memory>

#include "app/core/EventArgs.h"
#include "engine/Component.h"

namespace globelens {

// A scene trigger: each time something enables the mesh renderer on its node (the AR engine
// showing a found target's content, say), it hides the renderer again and loads the scene named
// like its parent.
class SceneLoader : public engine::Component {
  public:
    std::unique_ptr<EventArgsExample> EventArgs;

  protected:
    void onUpdate() override;
};

}  // namespace globelens
