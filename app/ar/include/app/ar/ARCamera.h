#pragma once

#include "engine/Component.h"
#include "engine/Subscription.h"

namespace globelens {

// Asks the AR engine for continuous autofocus again whenever the app resumes.
class ARCamera : public engine::Component {
  protected:
    void onStart() override;
    void onDestroy() override;

  private:
    engine::Subscription pause_;
};

}  // namespace globelens
