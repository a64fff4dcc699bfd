#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
bool horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

float Slider::constrain(float v) const {
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::setMinValue(float v) {
    min_ = v;
    setValue(value_);
    showValue();
}

void Slider::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
    showValue();
}

void Slider::setWholeNumbers(bool v) {
    whole_ = v;
    setValue(value_);
}

void Slider::setDirection(SliderDirection d) {
    direction_ = d;
    showValue();
}

void Slider::setValue(float v) {
    const float c = constrain(v);
    if (c == value_)
        return;
    value_ = c;
    showValue();
    changed_.invoke(c);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrain(v);
    showValue();
}

float Slider::normalizedValue() const {
    if (max_ == min_)
        return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float f) {
    setValue(min_ + (max_ - min_) * std::clamp(f, 0.0f, 1.0f));
}

void Slider::setFillRect(RectTransform* fill) {
    fill_ = fill;
    showValue();
}

void Slider::showValue() {
    RectTransform* fill = fill_.get();
    if (!fill)
        return;
    const float f = normalizedValue();
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    float& a = horizontal(direction_) ? lo.x : lo.y;
    float& b = horizontal(direction_) ? hi.x : hi.y;
    if (reversed(direction_)) {
        a = 1 - f;
        b = 1;
    } else {
        a = 0;
        b = f;
    }
    fill->setAnchors(lo, hi);
}

void Slider::followPointer(Vec2 screen) {
    const auto* rt = node().getComponent<RectTransform>();
    if (!rt)
        return;
    const Rect r = rt->screenRect();
    const bool h = horizontal(direction_);
    const float length = h ? r.width() : r.height();
    if (length <= 0)
        return;
    float f = ((h ? screen.x - r.min.x : screen.y - r.min.y)) / length;
    f = std::clamp(f, 0.0f, 1.0f);
    setNormalizedValue(reversed(direction_) ? 1 - f : f);
}

void Slider::onPointerDown(const PointerEvent& event) {
    if (isInteractable())
        followPointer(event.position);
}

void Slider::onDrag(const PointerEvent& event) {
    if (isInteractable())
        followPointer(event.position);
}

}  // namespace engine::ui
