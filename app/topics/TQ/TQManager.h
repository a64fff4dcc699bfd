#pragma once

#include "common/TopicManager.h"

namespace globelens {

class TQManager final : public TopicManager<TQManager> {
  public:
    static constexpr std::string_view Code = "TQ";

  private:
    friend TopicManager<TQManager>;
    TQManager() = default;
};

using TQBase = MemberBase<TQManager>;

}  // namespace globelens
