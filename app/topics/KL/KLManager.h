#pragma once

#include "common/TopicManager.h"

namespace globelens {

class KLManager final : public TopicManager<KLManager> {
    friend class Manager<KLManager>;
    KLManager() = default;
};

using KLBase = MemberBase<KLManager>;

}  // namespace globelens
