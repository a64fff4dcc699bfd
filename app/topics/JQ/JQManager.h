#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class JQManager final : public ContentTopicManager<JQManager> {
  public:
    static constexpr std::string_view Code = "JQ";
    GLOBELENS_TOPIC_CONTENT_NAMES(JQ)

  private:
    friend ContentTopicManager<JQManager>;
    JQManager() = default;
};

using JQBase = MemberBase<JQManager>;

}  // namespace globelens
