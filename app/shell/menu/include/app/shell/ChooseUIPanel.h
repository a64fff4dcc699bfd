#pragma once

#include <string>

#include "app/core/EventArgs.h"
#include "app/shell/UI_Plane.h"

namespace globelens {

// The "Choose" plane: the topic page (one button per topic scene) and the globe-variant page.
// It opens on the globe-variant page when coming from the main menu, else on the topic page.
// The globe-variant button of the stored style carries a mark.
class ChooseUIPanel : public UI_Plane {
  public:
    EventArgsExample EventArgs;

    void OnEnter() override;
    void OnExit() override;

  private:
    void topic(const std::string& value);
    void back();
    void variant(const std::string& value);
    void enter();
    void showTopicPage();
    // Shows the mark of the globe-variant button whose value is `current`, hides the others'.
    void markVariant(const std::string& current);
    std::string storedVariant() const;
    void leave();
    // Adds `action` to the press-and-hold button of every child of the container.
    void wireChildren(const char* container, void (ChooseUIPanel::*action)(const std::string&));
};

}  // namespace globelens
