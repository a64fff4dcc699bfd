#include "app/shell/TopicButtonGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/input/OnButtonPressed.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace globelens {

void TopicButtonGrid::onCreate() {
    for (engine::Node* child : node().children())
        if (auto* button = child->getComponent<OnButtonPressed>();
            button && !engine().scenes().has(button->value))
            child->setActive(false);
    layout();
}

void TopicButtonGrid::layout() {
    auto* own = node().getComponent<engine::ui::RectTransform>();
    if (!own)
        return;
    const engine::Vec2 area = own->rect().size;
    if (area.x == laidOutFor_.x && area.y == laidOutFor_.y)
        return;
    laidOutFor_ = area;

    std::vector<engine::ui::RectTransform*> shown;
    for (engine::Node* child : node().children())
        if (child->activeSelf() && child->getComponent<OnButtonPressed>())
            if (auto* rect = child->getComponent<engine::ui::RectTransform>())
                shown.push_back(rect);
    const int count = static_cast<int>(shown.size());
    if (count == 0)
        return;
    const int fit = static_cast<int>(std::floor((area.x + spacing.x) / (cellSize.x + spacing.x)));
    const int most = std::clamp(std::min(fit, count), 1, std::max(1, columns));
    // As few rows as fit, filled evenly (5, 5, 4 rather than 6, 6, 2).
    const int rows = (count + most - 1) / most;
    const int perRow = (count + rows - 1) / rows;
    const float needed = rows * cellSize.y + (rows - 1) * spacing.y;
    const float widthNeeded = perRow * cellSize.x + (perRow - 1) * spacing.x;
    const float scale = std::min(
        {1.0f, needed > 0 ? area.y / needed : 1.0f, widthNeeded > 0 ? area.x / widthNeeded : 1.0f});
    // A smaller grid scales its buttons whole, captions included, so that they still fit.
    const engine::Vec2 cell = cellSize * scale;
    const engine::Vec2 gap = spacing * scale;
    // Rows that leave room stand in the middle of the container.
    const float top = std::max(0.0f, (area.y - needed * scale) / 2);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const int column = i % perRow;
        const float rowWidth = inRow * cell.x + (inRow - 1) * gap.x;
        auto* rect = shown[static_cast<std::size_t>(i)];
        rect->setAnchors({0.5f, 1}, {0.5f, 1});
        rect->setPivot({0, 1});
        rect->setSizeDelta(cellSize);
        rect->node().transform().setLocalScale({scale, scale, 1});
        rect->setAnchoredPosition(
            {-rowWidth / 2 + column * (cell.x + gap.x), -top - row * (cell.y + gap.y)});
    }
}

}  // namespace globelens
