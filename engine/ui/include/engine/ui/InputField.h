#pragma once

#include <cstddef>
#include <string>

#include "engine/Lifeline.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

// A one-line text input. A click gives it the focus; while focused, the UI system feeds it the
// frame's typed text, Backspace deletes the last character and Enter submits. Pressing
// anywhere else ends the edit. The optional text widget shows the text.
class InputField : public Selectable, public PointerClickHandler {
  public:
    const std::string& text() const { return text_; }
    // Cut to the character limit; value-changed handlers run only when the text changes.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string text) { placeholder_ = std::move(text); }
    // In characters (code points); 0 means no limit.
    std::size_t characterLimit() const { return limit_; }
    void setCharacterLimit(std::size_t limit);

    HandlerList<const std::string&>& onValueChanged() { return changed_; }
    // Enter while focused.
    HandlerList<const std::string&>& onSubmit() { return submitted_; }
    // Whenever the focus is lost, after a submit too.
    HandlerList<const std::string&>& onEndEdit() { return ended_; }

    Text* textComponent() const { return textView_.get(); }
    void setTextComponent(Text* text);

    bool isFocused() const { return focused_; }
    void focus();
    void unfocus();

    // Editing as the UI system drives it; control characters in typed text are dropped.
    void type(std::string_view typed);
    void backspace();
    void submit();

    void onPointerClick(const PointerEvent& event) override;

  protected:
    void onDisable() override { unfocus(); }

  private:
    friend class UiSystem;
    void setFocusedFlag(bool focused);
    void showText();

    std::string text_;
    std::string placeholder_;
    std::size_t limit_ = 0;
    bool focused_ = false;
    WeakRef<Text> textView_;
    HandlerList<const std::string&> changed_;
    HandlerList<const std::string&> submitted_;
    HandlerList<const std::string&> ended_;
};

}  // namespace engine::ui
