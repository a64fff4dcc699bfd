#pragma once

#include "common/ContentTopicManager.h"

namespace globelens {

class DWManager final : public ContentTopicManager<DWManager> {
  public:
    static constexpr std::string_view Code = "DW";
    GLOBELENS_TOPIC_CONTENT_NAMES(DW)

  private:
    friend ContentTopicManager<DWManager>;
    DWManager() = default;
};

using DWBase = MemberBase<DWManager>;

}  // namespace globelens
