#pragma once

#include "common/TopicManager.h"

namespace globelens {

class VRManager final : public TopicManager<VRManager> {
    friend class Manager<VRManager>;
    VRManager() = default;
};

using VRBase = MemberBase<VRManager>;

}  // namespace globelens
