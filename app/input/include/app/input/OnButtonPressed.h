#pragma once

#include <string>

#include "app/input/ButtonEvent.h"
#include "app/shell/UI_Manager.h"
#include "engine/ui/PointerHandler.h"

namespace globelens {

// The press-and-hold button every UI button is: reports press-in, pressing (each physics step
// once held longer than `delay`) and press-out to the handlers panels add. Each press-in that
// has handlers first sounds the click.
class OnButtonPressed : public UI_Base,
                        public engine::ui::PointerDownHandler,
                        public engine::ui::PointerUpHandler {
  public:
    std::string value;
    ButtonEvent pressing;
    ButtonEvent pressin;
    ButtonEvent pressout;
    float delay = 0.2f;
    bool isPressing = false;
    bool isDown = false;
    float lastIsDownTime = 0;

    // "Down", "Ing" or "Up"; any other text changes nothing.
    void RemoveAllEvent(const std::string& status);

    void onPointerDown(const engine::ui::PointerEvent& event) override;
    void onPointerUp(const engine::ui::PointerEvent& event) override;

    // The three input moments, also callable directly (the script driver uses them).
    void PointerDown();
    void PointerUp();

  protected:
    void onFixedUpdate() override;
};

}  // namespace globelens
