#pragma once

#include "engine/Component.h"
#include "engine/math/Vector.h"

namespace globelens {

// On the chooser's topic container: hides the topic buttons whose scene the package does not
// have, and lays the others out in centred rows from the top, so the page offers exactly the
// topics that can be opened, in their data order.
class TopicButtonGrid : public engine::Component {
  public:
    int columns = 6;
    engine::Vec2 cellSize{160, 150};
    engine::Vec2 spacing{20, 20};

  protected:
    void onCreate() override;
};

}  // namespace globelens
