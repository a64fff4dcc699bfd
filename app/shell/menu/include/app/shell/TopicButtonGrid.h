#pragma once

#include "engine/Component.h"
#include "engine/math/Vector.h"

namespace globelens {

// On the chooser's topic container: hides the topic buttons whose scene the package does not
// have, and lays the others out in centred rows, in their data order: as few rows as the
// container's width allows (at most `columns` a row), filled evenly, the buttons scaled down
// whole when the rows would not fit its height, the rows in the container's middle when they
// leave room. Laid out again whenever the container's size changes.
class TopicButtonGrid : public engine::Component {
  public:
    int columns = 6;
    engine::Vec2 cellSize{160, 150};
    engine::Vec2 spacing{20, 20};

  protected:
    void onCreate() override;
    void onEnable() override { layout(); }
    void onLateUpdate() override { layout(); }

  private:
    void layout();
    engine::Vec2 laidOutFor_{-1, -1};
};

}  // namespace globelens
