#pragma once

#include <cstdint>
#include <memory>

#include "app/shell/UI_Manager.h"
#include "engine/Lifeline.h"
#include "engine/media/Picture.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {
class Canvas;
class RectTransform;
class ScrollView;
}  // namespace engine::ui

namespace globelens {

// A picture viewer on a UI picture whose rectangle is one canvas unit square: pinching and the
// wheel zoom it about its anchor, a double tap brings the tapped point to the anchor at twice
// the size, one finger pans it through the scroll view that holds it. Never smaller than its
// normal size (80% of the canvas wide, or less where its frame would come nearer than Clearance
// canvas units to the canvas's top or bottom edge), nor more than kMaxZoom times it. A frame (a
// widget drawn before the picture) follows it, FrameMargin canvas units wider on each side, and
// is shown while the picture is.
class HandControl : public UI_Base, public engine::ui::PointerClickHandler {
  public:
    static constexpr float kMaxZoom = 16.0f;

    engine::WeakRef<engine::ui::Canvas> canvas;
    engine::WeakRef<engine::ui::ScrollView> scroll;
    engine::WeakRef<engine::ui::RectTransform> Frame;
    float FrameMargin = 28;
    // Kept free above and below the frame at the normal size, for the buttons there.
    float Clearance = 0;
    float lastDistance = 0;
    float twoTouchDistance = 0;
    engine::Vec2 firstTouch;
    engine::Vec2 secondTouch;
    float NormalX = 0;
    float NormalY = 0;
    std::uint32_t clicknum = 0;
    float clivktimer = 0;
    bool doublecheck = false;

    // Shows `texture` and gives it its normal size.
    void SetTexture(std::shared_ptr<const engine::Picture> texture);
    // The pinch step, at the end of every physics step.
    void NewHand();
    void onPointerClick(const engine::ui::PointerEvent& event) override;

  protected:
    void onEnable() override { showFrame(true); }
    void onDisable() override { showFrame(false); }
    void onFixedUpdate() override;
    // After panning and zooming.
    void onLateUpdate() override;

  private:
    bool belowNormal() const;
    void setNormal();
    // Multiplies scale and offset by `f`, or by less where that would pass the largest size.
    void zoom(float f);
    void showFrame(bool on);
    // The frame around the picture as it is now shown.
    void fitFrame();
};

}  // namespace globelens
