#pragma once

#include "common/TopicManager.h"

namespace globelens {

class JQManager final : public TopicManager<JQManager> {
    friend class Manager<JQManager>;
    JQManager() = default;
};

using JQBase = MemberBase<JQManager>;

}  // namespace globelens
