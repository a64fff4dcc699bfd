#include "app/shell/UI_Language.h"

#include "app/core/BranchIds.h"
#include "app/shell/GameManager.h"
#include "app/shell/UI_Manager.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace globelens {

void UI_Language::RegistSelf(const std::string& name, engine::Node* obj) {
    UI_Manager::GetInstance().RegisGameObject(name, obj);
    GameManager::GetInstance().RegistMsg(BranchID_GameManager::GetLanguageResult,
                                         handler<&UI_Language::GetLanguageRsult>());
}

void UI_Language::UnRegistSelf(const std::string& name) {
    UI_Manager::GetInstance().UnRegistGameObject(name);
    GameManager::GetInstance().RemoveMsg(BranchID_GameManager::GetLanguageResult,
                                         handler<&UI_Language::GetLanguageRsult>());
}

// A handler whose switch is gone is never called (its receiver reference tells), which is
// what keeps the left-over handlers harmless.
void UI_Language::GetLanguageRsult(Notice& notice) {
    auto* text = node().getComponent<engine::ui::Text>();
    if (!text)
        return;
    const auto& value = notice.EventArgs->notification;
    if (value == "0")
        text->setText(ChineseName);
    if (value == "1")
        text->setText(EnglishName);
}

}  // namespace globelens
