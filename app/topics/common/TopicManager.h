#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

// What every topic area's manager shares: the object chosen last and the scene's mode, which
// outlive the topic scene. Each topic's manager names its code (`Code`) and states only its
// differences.
template <typename Derived>
class TopicManager : public Manager<Derived> {
  public:
    enum class CameraType : int { None = 0, NoCamera = 1, Camera = 2 };

    std::optional<std::string> TargetName;
    CameraType type = CameraType::None;

    // The member named by the topic code followed by `suffix` ("JQ" + "Earth").
    engine::Node* member(std::string_view suffix) const {
        return this->GetGameObject(std::string(Derived::Code) + std::string(suffix));
    }
};

}  // namespace globelens
