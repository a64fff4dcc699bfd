#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class YZManager final : public ContentTopicManager<YZManager> {
  public:
    static constexpr std::string_view Code = "YZ";
    GLOBELENS_TOPIC_CONTENT_NAMES(YZ)

  private:
    friend ContentTopicManager<YZManager>;
    YZManager() = default;
};

using YZBase = MemberBase<YZManager>;

}  // namespace globelens
