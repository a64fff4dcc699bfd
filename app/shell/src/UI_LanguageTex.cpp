#include "app/shell/UI_LanguageTex.h"

namespace globelens {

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
