#include "app/shell/TopicButtonGrid.h"

#include <algorithm>
#include <vector>

#include "app/input/OnButtonPressed.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace globelens {

void TopicButtonGrid::onCreate() {
    std::vector<engine::ui::RectTransform*> shown;
    for (engine::Node* child : node().children()) {
        auto* button = child->getComponent<OnButtonPressed>();
        if (!button)
            continue;
        if (!engine().scenes().has(button->value)) {
            child->setActive(false);
            continue;
        }
        if (auto* rect = child->getComponent<engine::ui::RectTransform>())
            shown.push_back(rect);
    }
    const int perRow = std::max(1, columns);
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const int column = i % perRow;
        const float rowWidth = inRow * cellSize.x + (inRow - 1) * spacing.x;
        auto* rect = shown[static_cast<std::size_t>(i)];
        rect->setAnchors({0.5f, 1}, {0.5f, 1});
        rect->setPivot({0, 1});
        rect->setSizeDelta(cellSize);
        rect->setAnchoredPosition(
            {-rowWidth / 2 + column * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)});
    }
}

}  // namespace globelens
