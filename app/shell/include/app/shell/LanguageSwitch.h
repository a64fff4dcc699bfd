#pragma once

#include <string>

#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/core/MonoBase.h"
#include "app/shell/GameManager.h"
#include "app/shell/UI_Manager.h"
#include "engine/Node.h"
#include "engine/Preferences.h"

namespace globelens {

// What both language switches share: the UI member is registered from the first enable until
// destruction; the handler of the language broadcast only while the switch is enabled, so
// hiding and showing a caption leaves no handlers behind. A caption shown again catches up
// with the stored language, which is what every broadcast carries.
template <typename Derived>
class LanguageSwitch : public MonoBase {
  public:
    EventArgsExample EventArgs;

    void RegistSelf(const std::string& name, engine::Node* obj) override {
        UI_Manager::GetInstance().RegisGameObject(name, obj);
        GameManager::GetInstance().RegistMsg(BranchID_GameManager::GetLanguageResult, broadcast());
    }
    void UnRegistSelf(const std::string& name) override {
        UI_Manager::GetInstance().UnRegistGameObject(name, &node());
        GameManager::GetInstance().RemoveMsg(BranchID_GameManager::GetLanguageResult, broadcast());
    }

  protected:
    void onEnable() override {
        RegistSelf(node().name(), &node());
        if (shownBefore_) {
            auto& gm = GameManager::GetInstance();
            EventArgs.notification = std::to_string(preferences().getInt(gm.LanguageStr, 0));
            Notice current(&EventArgs);
            static_cast<Derived*>(this)->GetLanguageRsult(current);
        }
        shownBefore_ = true;
    }
    void onDisable() override {
        GameManager::GetInstance().RemoveMsg(BranchID_GameManager::GetLanguageResult, broadcast());
    }
    void onDestroy() override { UnRegistSelf(node().name()); }

  private:
    NoticeDelegate broadcast() {
        return NoticeDelegate::of<&Derived::GetLanguageRsult>(static_cast<Derived*>(this));
    }

    bool shownBefore_ = false;
};

}  // namespace globelens
