#pragma once

#include <string>

#include "app/core/Notice.h"
#include "engine/Component.h"

namespace engine {
class Node;
}

namespace globelens {

// Tells the user, in the current language, why the globe is not being looked for: no camera,
// a camera that stopped, or a dataset that could not be downloaded, stored or loaded. Its node
// stays active; its first child is the note's box (shown only while there is something to
// say), holding the heading text and the reason text as its first two children.
class TrackingNote : public engine::Component {
  public:
    void GetLanguageRsult(Notice& notice);

    // What the note says now; empty when there is nothing to say.
    const std::string& heading() const { return heading_; }
    const std::string& reason() const { return reason_; }

  protected:
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

  private:
    void refresh();
    void apply();

    bool english_ = false;
    bool applied_ = false;
    std::string heading_;
    std::string reason_;
};

}  // namespace globelens
