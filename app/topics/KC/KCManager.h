#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class KCManager final : public ContentTopicManager<KCManager> {
  public:
    static constexpr std::string_view Code = "KC";
    GLOBELENS_TOPIC_CONTENT_NAMES(KC)

  private:
    friend ContentTopicManager<KCManager>;
    KCManager() = default;
};

using KCBase = MemberBase<KCManager>;

}  // namespace globelens
