#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class VRManager final : public ContentTopicManager<VRManager> {
  public:
    static constexpr std::string_view Code = "VR";
    GLOBELENS_TOPIC_CONTENT_NAMES(VR)

  private:
    friend ContentTopicManager<VRManager>;
    VRManager() = default;
};

using VRBase = MemberBase<VRManager>;

}  // namespace globelens
