#pragma once

#include "common/TopicManager.h"

namespace globelens {

class SJManager final : public TopicManager<SJManager> {
    friend class Manager<SJManager>;
    SJManager() = default;
};

using SJBase = MemberBase<SJManager>;

}  // namespace globelens
