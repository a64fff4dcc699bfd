#pragma once

#include "KL/KLManager.h"
#include "common/ClipSequence.h"
#include "common/TopicFamily.h"

namespace globelens {

class KLContronl final : public TopicControl {
  public:
    KLContronl() : TopicControl(areaOf<KLManager>()) {}
};

class KLObj : public TopicObj {
  public:
    KLObj() : TopicObj(areaOf<KLManager>()) {}
};

class KLUIPanel final : public TopicUIPanel {
  public:
    KLUIPanel() : TopicUIPanel(areaOf<KLManager>()) {}
};

class KLImageCheck final : public TopicImageCheck {
  public:
    KLImageCheck() : TopicImageCheck(areaOf<KLManager>()) {}
};

// A KL creature: calls once when it starts, then idles; a Call message naming it makes it call
// again. Its animation components are on its first child.
class KLAni final : public KLBase, public ClipLists {
  public:
    void Call(Notice& notice);

  protected:
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    engine::Routine callSequence();

    engine::Subscription call_;  // the Call handler, held while enabled
};

}  // namespace globelens
