#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class JTManager final : public ContentTopicManager<JTManager> {
  public:
    static constexpr std::string_view Code = "JT";
    GLOBELENS_TOPIC_CONTENT_NAMES(JT)

  private:
    friend ContentTopicManager<JTManager>;
    JTManager() = default;
};

using JTBase = MemberBase<JTManager>;

}  // namespace globelens
