#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifeline.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace globelens {

// Keeps the object shown alone (the shown child of its node) clear of the page's cards: the
// object's screen rectangle, its renderers' bounds as the main camera sees them, keeps Gap
// canvas units from each widget named in ClearOf while that is shown, moving aside and, where
// the room left is too small, back. Worked out again when the object, the screen's size or
// those widgets change, so that a pinch that zooms the object afterwards is left alone.
class ShowStand : public engine::Component {
  public:
    std::vector<std::string> ClearOf;
    float Gap = 16;

  protected:
    void onLateUpdate() override;

  private:
    void fit(engine::Node& shown, const std::vector<engine::ui::Rect>& cards, float gap);

    std::vector<engine::WeakRef<engine::Node>> cardNodes_;
    // What the last fit was worked out for.
    engine::Node* fitted_ = nullptr;
    engine::Vec2 fittedScreen_;
    std::vector<engine::ui::Rect> fittedCards_;
};

}  // namespace globelens
