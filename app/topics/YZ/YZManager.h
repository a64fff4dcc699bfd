#pragma once

#include "common/TopicManager.h"

namespace globelens {

class YZManager final : public TopicManager<YZManager> {
    friend class Manager<YZManager>;
    YZManager() = default;
};

using YZBase = MemberBase<YZManager>;

}  // namespace globelens
