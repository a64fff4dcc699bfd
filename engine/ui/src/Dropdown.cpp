#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = clamp(value_);
    showValue();
}

void Dropdown::addOption(std::string option) {
    options_.push_back(std::move(option));
    showValue();
}

int Dropdown::clamp(int index) const {
    if (options_.empty())
        return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::setValue(int index) {
    const int v = clamp(index);
    if (v == value_)
        return;
    setValueWithoutNotify(v);
    changed_.invoke(v);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clamp(index);
    showValue();
}

void Dropdown::open() {
    if (open_ || !isInteractable())
        return;
    open_ = true;
    if (UiSystem* ui = UiSystem::find(engine()))
        ui->listOpened(*this);
}

void Dropdown::select(int index) {
    open_ = false;
    setValue(index);
}

Rect Dropdown::optionScreenRect(int index) const {
    const auto* rt = node().getComponent<RectTransform>();
    if (!rt || index < 0 || index >= static_cast<int>(options_.size()))
        return {};
    const Rect own = rt->screenRect();
    const Canvas* canvas = rt->canvas();
    const float perUnit = canvas ? canvas->scaleFactor() : 1.0f;
    const float h = itemHeight_ > 0 ? itemHeight_ * perUnit : own.height();
    return {{own.min.x, own.min.y - h * static_cast<float>(index + 1)}, {own.width(), h}};
}

int Dropdown::optionAt(Vec2 screen) const {
    for (int i = 0; i < static_cast<int>(options_.size()); ++i)
        if (optionScreenRect(i).contains(screen))
            return i;
    return -1;
}

void Dropdown::setCaptionText(Text* text) {
    caption_ = text;
    showValue();
}

void Dropdown::showValue() {
    Text* caption = caption_.get();
    if (!caption)
        return;
    if (value_ >= 0 && value_ < static_cast<int>(options_.size()))
        caption->setText(options_[value_]);
    else
        caption->setText({});
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (isInteractable())
        open();
}

}  // namespace engine::ui
