#pragma once

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

// The manager of the topic chooser.
class ChooseManager final : public Manager<ChooseManager> {
  public:
    // The next entry to the chooser opens on its globe-variant page.
    bool isFirst = true;

  private:
    friend class Manager<ChooseManager>;
    ChooseManager() = default;
};

using ChooseBase = MemberBase<ChooseManager>;

}  // namespace globelens
