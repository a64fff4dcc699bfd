#include "app/shell/UI_LanguageTex.h"

#include "app/core/BranchIds.h"
#include "app/shell/GameManager.h"
#include "app/shell/UI_Manager.h"
#include "engine/Node.h"
#include "engine/ui/Graphic.h"

namespace globelens {

void UI_LanguageTex::RegistSelf(const std::string& name, engine::Node* obj) {
    UI_Manager::GetInstance().RegisGameObject(name, obj);
    GameManager::GetInstance().RegistMsg(BranchID_GameManager::GetLanguageResult,
                                         handler<&UI_LanguageTex::GetLanguageRsult>());
}

void UI_LanguageTex::UnRegistSelf(const std::string& name) {
    UI_Manager::GetInstance().UnRegistGameObject(name);
    GameManager::GetInstance().RemoveMsg(BranchID_GameManager::GetLanguageResult,
                                         handler<&UI_LanguageTex::GetLanguageRsult>());
}

void UI_LanguageTex::GetLanguageRsult(Notice& notice) {
    const auto& value = notice.EventArgs->notification;
    if (value != "0" && value != "1")
        return;
    const bool chinese = value == "0";
    if (auto* zh = ChineseName.get())
        zh->node().setActive(chinese);
    if (auto* en = EnglishName.get())
        en->node().setActive(!chinese);
}

}  // namespace globelens
