#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class JZManager final : public ContentTopicManager<JZManager> {
  public:
    static constexpr std::string_view Code = "JZ";
    GLOBELENS_TOPIC_CONTENT_NAMES(JZ)

  private:
    friend ContentTopicManager<JZManager>;
    JZManager() = default;
};

using JZBase = MemberBase<JZManager>;

}  // namespace globelens
