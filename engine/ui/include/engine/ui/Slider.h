#pragma once

#include "engine/Lifeline.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, clamped, optionally whole numbers. Pressing or
// dragging on the widget's rectangle sets the value under the finger. The optional fill
// rectangle is stretched along the direction to show the value (a progress bar).
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
  public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range clamps the value again, with notification.
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool v);
    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d);

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float f);
    HandlerList<float>& onValueChanged() { return changed_; }

    RectTransform* fillRect() const { return fill_.get(); }
    void setFillRect(RectTransform* fill);

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    bool usesDragThreshold() const override { return false; }

  private:
    float constrain(float v) const;
    void followPointer(Vec2 screen);
    void showValue();

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0;
    WeakRef<RectTransform> fill_;
    HandlerList<float> changed_;
};

}  // namespace engine::ui
