#pragma once

#include "common/TopicManager.h"

namespace globelens {

class BKManager final : public TopicManager<BKManager> {
    friend class Manager<BKManager>;
    BKManager() = default;
};

using BKBase = MemberBase<BKManager>;

}  // namespace globelens
