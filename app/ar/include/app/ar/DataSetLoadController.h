#pragma once

#include "engine/Component.h"

namespace globelens {

// Adds the "Raw" dataset folder under the app's data folder to the AR engine's dataset search
// folders when it starts.
class DataSetLoadController : public engine::Component {
  protected:
    void onStart() override;
};

}  // namespace globelens
