#include "engine/ui/InputField.h"

#include "Utf8.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void InputField::setText(std::string text) {
    const std::string before = text_;
    setTextWithoutNotify(std::move(text));
    if (text_ != before)
        changed_.invoke(text_);
}

void InputField::setTextWithoutNotify(std::string text) {
    if (limit_ > 0 && utf8::length(text) > limit_)
        text = std::string(utf8::prefix(text, limit_));
    text_ = std::move(text);
    showText();
}

void InputField::setCharacterLimit(std::size_t limit) {
    limit_ = limit;
    setText(text_);
}

void InputField::setTextComponent(Text* text) {
    textView_ = text;
    showText();
}

void InputField::showText() {
    if (Text* view = textView_.get())
        view->setText(text_);
}

void InputField::focus() {
    if (focused_ || !isInteractable())
        return;
    if (UiSystem* ui = UiSystem::find(engine()))
        ui->setFocus(this);
    else
        setFocusedFlag(true);
}

void InputField::unfocus() {
    if (!focused_)
        return;
    if (UiSystem* ui = UiSystem::find(engine()); ui && ui->focusedInput() == this)
        ui->setFocus(nullptr);
    else
        setFocusedFlag(false);
}

void InputField::setFocusedFlag(bool focused) {
    if (focused_ == focused)
        return;
    focused_ = focused;
    if (!focused)
        ended_.invoke(text_);
}

void InputField::type(std::string_view typed) {
    std::string next = text_;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            next += c;
    setText(std::move(next));
}

void InputField::backspace() {
    std::string next = text_;
    if (utf8::popBack(next))
        setText(std::move(next));
}

void InputField::submit() {
    submitted_.invoke(text_);
    unfocus();
}

void InputField::onPointerClick(const PointerEvent&) {
    focus();
}

}  // namespace engine::ui
