#pragma once

#include "common/TopicManager.h"

namespace globelens {

class DWManager final : public TopicManager<DWManager> {
    friend class Manager<DWManager>;
    DWManager() = default;
};

using DWBase = MemberBase<DWManager>;

}  // namespace globelens
