#pragma once

#include <optional>
#include <vector>

#include "DrawContext.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {
class Node;
}

namespace engine::ui {
class Canvas;
class Dropdown;
class Image;
class InputField;
class RawImage;
class ScrollView;
class Text;
}  // namespace engine::ui

namespace engine::render {

// Draws the live canvases: every shown graphic over its node's rectangle, in hierarchy order,
// clipped by rect masks; the focused text input's caret; open drop-down lists above all.
class UiPainter {
  public:
    void paint(DrawContext& dc);

  private:
    void paintNode(DrawContext& dc, Node& node, ui::Rect parentRect, Vec2 scale,
                   const std::optional<ui::Rect>& clip);
    void setClip(DrawContext& dc, const std::optional<ui::Rect>& clip);
    void drawImage(DrawContext& dc, const ui::Image& image, const ui::Rect& r, float scale);
    void drawRawImage(DrawContext& dc, const ui::RawImage& image, const ui::Rect& r);
    void drawText(DrawContext& dc, const ui::Text& text, const ui::Rect& r, float scale,
                  const std::optional<ui::Rect>& clip);
    void drawOpenList(DrawContext& dc, const ui::Dropdown& list);
    void drawScrollIndicator(DrawContext& dc, const ui::ScrollView& view, float scale);

    ui::InputField* focused_ = nullptr;
    std::vector<ui::Dropdown*> openLists_;
};

}  // namespace engine::render
