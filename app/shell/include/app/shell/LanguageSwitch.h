#pragma once

#include <string>

#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/core/MonoBase.h"
#include "app/shell/GameManager.h"
#include "app/shell/UI_Manager.h"
#include "engine/Node.h"

namespace globelens {

// What both language switches share: each enable registers the UI member and adds one handler
// of the language broadcast; destruction removes the member and one handler. Handlers left
// from repeated enabling outlive the switch and are then never called (their receiver
// reference tells that it is gone), which is what keeps them harmless.
template <typename Derived>
class LanguageSwitch : public MonoBase {
  public:
    EventArgsExample EventArgs;

    void RegistSelf(const std::string& name, engine::Node* obj) override {
        UI_Manager::GetInstance().RegisGameObject(name, obj);
        GameManager::GetInstance().RegistMsg(BranchID_GameManager::GetLanguageResult, broadcast());
    }
    void UnRegistSelf(const std::string& name) override {
        UI_Manager::GetInstance().UnRegistGameObject(name);
        GameManager::GetInstance().RemoveMsg(BranchID_GameManager::GetLanguageResult, broadcast());
    }

  protected:
    void onEnable() override { RegistSelf(node().name(), &node()); }
    void onDestroy() override { UnRegistSelf(node().name()); }

  private:
    NoticeDelegate broadcast() {
        return NoticeDelegate::of<&Derived::GetLanguageRsult>(static_cast<Derived*>(this));
    }
};

}  // namespace globelens
