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

// Instantiated once, in ChooseManager.cpp, not in every unit that asks for the manager.
extern template class Manager<ChooseManager>;
extern template class MemberBase<ChooseManager>;

}  // namespace globelens
