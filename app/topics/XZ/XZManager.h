#pragma once

#include "common/TopicManager.h"

namespace globelens {

class XZManager final : public TopicManager<XZManager> {
    friend class Manager<XZManager>;
    XZManager() = default;
};

using XZBase = MemberBase<XZManager>;

}  // namespace globelens
