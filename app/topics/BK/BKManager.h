#pragma once

#include "common/TopicManager.h"

namespace globelens {

class BKManager final : public TopicManager<BKManager> {
  public:
    static constexpr std::string_view Code = "BK";

  private:
    friend TopicManager<BKManager>;
    BKManager() = default;
};

using BKBase = MemberBase<BKManager>;

}  // namespace globelens
