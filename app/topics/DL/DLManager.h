#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class DLManager final : public ContentTopicManager<DLManager> {
  public:
    static constexpr std::string_view Code = "DL";
    GLOBELENS_TOPIC_CONTENT_NAMES(DL)

  private:
    friend ContentTopicManager<DLManager>;
    DLManager() = default;
};

using DLBase = MemberBase<DLManager>;

}  // namespace globelens
