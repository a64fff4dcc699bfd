#pragma once

#include <string>
#include <vector>

#include "engine/Lifeline.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

// A drop-down list: options, the selected index and handlers that run when it changes.
// A click opens the list; while it is open the UI system gives the next press to the list:
// releasing on an option selects it, anywhere else closes the list. The options are laid out
// as rows below the widget, itemHeight canvas units each (the widget's own height if 0).
class Dropdown : public Selectable, public PointerClickHandler {
  public:
    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    void addOption(std::string option);

    int value() const { return value_; }
    // Clamped to the options; handlers run only when the value changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    HandlerList<int>& onValueChanged() { return changed_; }

    bool isOpen() const { return open_; }
    void open();
    void close() { open_ = false; }
    // Selects an option of the open (or closed) list and closes it.
    void select(int index);

    float itemHeight() const { return itemHeight_; }
    void setItemHeight(float h) { itemHeight_ = h; }
    Rect optionScreenRect(int index) const;
    // The option under a screen point, or -1.
    int optionAt(Vec2 screen) const;

    // The caption that shows the selected option.
    Text* captionText() const { return caption_.get(); }
    void setCaptionText(Text* text);

    void onPointerClick(const PointerEvent& event) override;

  protected:
    void onDisable() override { open_ = false; }

  private:
    int clamp(int index) const;
    void showValue();

    std::vector<std::string> options_;
    int value_ = 0;
    bool open_ = false;
    float itemHeight_ = 0;
    WeakRef<Text> caption_;
    HandlerList<int> changed_;
};

}  // namespace engine::ui
