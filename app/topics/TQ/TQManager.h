#pragma once

#include "common/TopicManager.h"

namespace globelens {

class TQManager final : public TopicManager<TQManager> {
    friend class Manager<TQManager>;
    TQManager() = default;
};

using TQBase = MemberBase<TQManager>;

}  // namespace globelens
