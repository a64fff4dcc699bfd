#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class SCManager final : public ContentTopicManager<SCManager> {
  public:
    static constexpr std::string_view Code = "SC";
    GLOBELENS_TOPIC_CONTENT_NAMES(SC)

  private:
    friend ContentTopicManager<SCManager>;
    SCManager() = default;
};

using SCBase = MemberBase<SCManager>;

}  // namespace globelens
