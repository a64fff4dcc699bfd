#pragma once

#include "common/TopicManager.h"

namespace globelens {

class KCManager final : public TopicManager<KCManager> {
    friend class Manager<KCManager>;
    KCManager() = default;
};

using KCBase = MemberBase<KCManager>;

}  // namespace globelens
