#pragma once

#include "TQ/TQManager.h"
#include "common/TopicImageCheck.h"

namespace globelens {

class TQImageCheck final : public TopicImageCheck {
  public:
    TQImageCheck() : TopicImageCheck(areaOf<TQManager>()) {}
};

}  // namespace globelens
