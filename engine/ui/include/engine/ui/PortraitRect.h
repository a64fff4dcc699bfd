#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/math/Vector.h"

namespace engine::ui {

class RectTransform;

// Other rectangle values for its node's RectTransform while the screen is taller than it is
// wide: a row of buttons becomes a column, a side card moves below. Only the values given
// change; the node's own ones come back when the screen turns wide again. Applied when the
// node is enabled and before every frame is drawn, so the first frame at a new shape is right.
// The values are set before it is first applied (from scene data).
class PortraitRect : public Component {
  public:
    void setAnchorMin(Vec2 v) { other_.anchorMin = v; }
    void setAnchorMax(Vec2 v) { other_.anchorMax = v; }
    void setPivot(Vec2 v) { other_.pivot = v; }
    void setAnchoredPosition(Vec2 v) { other_.anchoredPosition = v; }
    void setSizeDelta(Vec2 v) { other_.sizeDelta = v; }

    // Whether the portrait values are in place.
    bool applied() const { return applied_; }
    // Puts the values that suit the screen's shape in place.
    void apply();

  protected:
    void onEnable() override { apply(); }
    void onLateUpdate() override { apply(); }

  private:
    struct Values {
        std::optional<Vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    // Swaps the given values with the RectTransform's.
    static void exchange(RectTransform& rect, Values& values);

    // The values not in place: the portrait ones until applied, then the node's own.
    Values other_;
    bool applied_ = false;
};

}  // namespace engine::ui
