#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace globelens {

// Asks the AR engine for continuous autofocus again whenever the app resumes.
class ARCamera : public engine::Component {
  protected:
    void onStart() override;
    void onDestroy() override;

  private:
    std::uint64_t pauseHandler_ = 0;
};

}  // namespace globelens
