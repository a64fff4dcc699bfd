#pragma once

#include "TQ/TQManager.h"
#include "common/TopicControl.h"
#include "common/TopicImageCheck.h"
#include "common/TopicObj.h"

namespace globelens {

// The weather globe's controller. A chosen place stays on the globe: the plane has no way
// back from an object shown alone, and the other markers must stay pressable.
class TQControl final : public TopicControl {
  public:
    TQControl()
        : TopicControl(areaOf<TQManager>(),
                       ControlDifferences{ChooseStyle::TargetOnly, NoCameraStyle::Full}) {}
};

class TQImageCheck final : public TopicImageCheck {
  public:
    TQImageCheck() : TopicImageCheck(areaOf<TQManager>()) {}
};

class TQObj : public TopicObj {
  public:
    TQObj() : TopicObj(areaOf<TQManager>()) {}
};

// A topic object whose label shows only while it faces the camera.
class TQObjCheck final : public FacingCheck<TQObj> {};

}  // namespace globelens
