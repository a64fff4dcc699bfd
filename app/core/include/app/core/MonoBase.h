#pragma once

#include <string>

#include "app/core/NoticeDelegate.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace globelens {

// Base of every member component: registers its scene object with an area's manager.
class MonoBase : public engine::Component {
  public:
    virtual void RegistSelf(const std::string& name, engine::Node* obj) = 0;
    virtual void UnRegistSelf(const std::string& name) = 0;

  protected:
    // A handler made of this component and one of its operations:
    //   manager.RegistMsg(branch, handler<&JQControl::ChooseJQ>());
    template <auto Method>
    NoticeDelegate handler() {
        using R = typename detail::MemberClass<decltype(Method)>::type;
        return NoticeDelegate::of<Method>(static_cast<R*>(this));
    }
};

// The member base of one area: registers with that area's manager under the scene object's
// name when enabled, and removes that name when destroyed if it is still this object's.
template <typename AreaManager>
class MemberBase : public MonoBase {
  public:
    void RegistSelf(const std::string& name, engine::Node* obj) override {
        AreaManager::GetInstance().RegisGameObject(name, obj);
    }
    void UnRegistSelf(const std::string& name) override {
        AreaManager::GetInstance().UnRegistGameObject(name, &node());
    }
    virtual void Restart() {}

  protected:
    void onEnable() override { RegistSelf(node().name(), &node()); }
    void onDestroy() override { UnRegistSelf(node().name()); }
};

}  // namespace globelens
