#include "app/shell/UI_Language.h"

#include "engine/ui/Text.h"

namespace globelens {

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
