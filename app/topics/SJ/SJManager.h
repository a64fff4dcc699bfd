#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class SJManager final : public ContentTopicManager<SJManager> {
  public:
    static constexpr std::string_view Code = "SJ";
    GLOBELENS_TOPIC_CONTENT_NAMES(SJ)

  private:
    friend ContentTopicManager<SJManager>;
    SJManager() = default;
};

using SJBase = MemberBase<SJManager>;

}  // namespace globelens
