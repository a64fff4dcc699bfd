#pragma once

#include "common/TopicManager.h"

namespace globelens {

class JTManager final : public TopicManager<JTManager> {
    friend class Manager<JTManager>;
    JTManager() = default;
};

using JTBase = MemberBase<JTManager>;

}  // namespace globelens
