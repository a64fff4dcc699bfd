#pragma once

#include "common/TopicManager.h"

namespace globelens {

class DLManager final : public TopicManager<DLManager> {
    friend class Manager<DLManager>;
    DLManager() = default;
};

using DLBase = MemberBase<DLManager>;

}  // namespace globelens
