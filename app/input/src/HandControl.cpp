#include "app/input/HandControl.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace globelens {

void HandControl::SetTexture(std::shared_ptr<const engine::Picture> texture) {
    if (!canvas)
        if (engine::Node* root = UI_Manager::GetInstance().CanvasTransform())
            canvas = root->getComponent<engine::ui::Canvas>();
    if (!scroll)
        scroll = node().getComponentInParent<engine::ui::ScrollView>();
    if (!texture)
        return;
    if (auto* image = node().getComponent<engine::ui::RawImage>())
        image->setTexture(texture);
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const engine::Vec2 room = canvas ? canvas->size() : engine().input().screenSize();
    float k = w / (room.x * 0.8f);
    // A wide canvas leaves less height than the width rule gives a picture of the screen.
    const float height = room.y - 2 * (Clearance + FrameMargin);
    if (height > 0 && h / k > height)
        k = h / height;
    NormalX = w / k;
    NormalY = h / k;
    setNormal();
}

bool HandControl::belowNormal() const {
    const engine::Vec3 s = node().transform().localScale();
    return s.x < NormalX || s.y < NormalY;
}

void HandControl::setNormal() {
    node().transform().setLocalScale({NormalX, NormalY, 0});
}

void HandControl::zoom(float f) {
    const engine::Vec3 s = node().transform().localScale();
    // Unbounded growth would end in sizes the float arithmetic cannot place.
    if (NormalX > 0 && std::abs(f * s.x) > kMaxZoom * NormalX)
        f = std::copysign(kMaxZoom * NormalX / std::abs(s.x), f);
    node().transform().setLocalScale({std::abs(f * s.x), std::abs(f * s.y), 0});
    if (auto* rect = node().getComponent<engine::ui::RectTransform>())
        rect->setAnchoredPosition(rect->anchoredPosition() * f);
}

void HandControl::showFrame(bool on) {
    if (engine::ui::RectTransform* frame = Frame.get())
        frame->node().setActive(on);
    // Fitted at once: the frame is drawn this very frame, before this component's first late
    // update.
    if (on)
        fitFrame();
}

void HandControl::onLateUpdate() {
    fitFrame();
}

void HandControl::fitFrame() {
    engine::ui::RectTransform* frame = Frame.get();
    const auto* rect = node().getComponent<engine::ui::RectTransform>();
    if (!frame || !rect)
        return;
    const engine::Vec3 s = node().transform().localScale();
    const engine::Vec2 size = rect->size();
    frame->setAnchors(rect->anchorMin(), rect->anchorMax());
    frame->setPivot(rect->pivot());
    frame->setAnchoredPosition(rect->anchoredPosition());
    frame->setSizeDelta(
        {std::abs(size.x * s.x) + 2 * FrameMargin, std::abs(size.y * s.y) + 2 * FrameMargin});
}

void HandControl::onFixedUpdate() {
    if (belowNormal()) {
        setNormal();
    } else {
        const float a = engine().input().wheel();
        if (a != 0)
            zoom(a * 0.5f + 1);
    }
    NewHand();
}

void HandControl::NewHand() {
    const auto& touches = engine().input().touches();
    if (touches.size() < 2) {
        if (scroll)
            scroll->setEnabled(true);
        firstTouch = secondTouch = {};
        lastDistance = 0;
        doublecheck = false;
        return;
    }
    if (touches.size() > 2)
        return;
    doublecheck = true;
    clicknum = 0;
    clivktimer = 0;
    if (scroll)
        scroll->setEnabled(false);
    if (firstTouch == engine::Vec2{} && secondTouch == engine::Vec2{}) {
        firstTouch = touches[0].position;
        secondTouch = touches[1].position;
        lastDistance = (secondTouch - firstTouch).length();
        return;
    }
    firstTouch = touches[0].position;
    secondTouch = touches[1].position;
    twoTouchDistance = (secondTouch - firstTouch).length();
    if (belowNormal())
        setNormal();
    else
        zoom((twoTouchDistance - lastDistance) / 300.0f + 1);
    lastDistance = twoTouchDistance;
}

void HandControl::onPointerClick(const engine::ui::PointerEvent& event) {
    if (doublecheck)
        return;
    const auto now = static_cast<float>(engine().time());
    if (now - clivktimer > 0.3f)
        clicknum = 1;
    else
        ++clicknum;
    clivktimer = now;
    if (clicknum != 2)
        return;
    auto* rect = node().getComponent<engine::ui::RectTransform>();
    if (!rect || !canvas)
        return;
    const engine::Vec2 p = canvas->screenToCanvas(event.position);
    rect->setAnchoredPosition(rect->anchoredPosition() - p);
    zoom(2);
}

}  // namespace globelens
