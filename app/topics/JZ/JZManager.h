#pragma once

#include "common/TopicManager.h"

namespace globelens {

class JZManager final : public TopicManager<JZManager> {
    friend class Manager<JZManager>;
    JZManager() = default;
};

using JZBase = MemberBase<JZManager>;

}  // namespace globelens
