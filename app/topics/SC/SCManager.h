#pragma once

#include "common/TopicManager.h"

namespace globelens {

class SCManager final : public TopicManager<SCManager> {
    friend class Manager<SCManager>;
    SCManager() = default;
};

using SCBase = MemberBase<SCManager>;

}  // namespace globelens
