#pragma once

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

// What every topic area's manager shares. Each topic's own manager states only its
// differences.
template <typename Derived>
class TopicManager : public Manager<Derived> {};

}  // namespace globelens
