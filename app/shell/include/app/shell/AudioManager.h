#pragma once

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

// The manager of named audio channels.
class AudioManager final : public Manager<AudioManager> {
    friend class Manager<AudioManager>;
    AudioManager() = default;
};

using AudioBase = MemberBase<AudioManager>;

}  // namespace globelens
