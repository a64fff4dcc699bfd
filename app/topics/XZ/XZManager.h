#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class XZManager final : public ContentTopicManager<XZManager> {
  public:
    static constexpr std::string_view Code = "XZ";
    GLOBELENS_TOPIC_CONTENT_NAMES(XZ)

  private:
    friend ContentTopicManager<XZManager>;
    XZManager() = default;
};

using XZBase = MemberBase<XZManager>;

}  // namespace globelens
