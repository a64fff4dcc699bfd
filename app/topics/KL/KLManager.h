#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class KLManager final : public ContentTopicManager<KLManager> {
  public:
    static constexpr std::string_view Code = "KL";
    GLOBELENS_TOPIC_CONTENT_NAMES(KL)

  private:
    friend ContentTopicManager<KLManager>;
    KLManager() = default;
};

using KLBase = MemberBase<KLManager>;

}  // namespace globelens
