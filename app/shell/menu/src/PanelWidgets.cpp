#include "app/shell/PanelWidgets.h"

#include "app/input/OnButtonPressed.h"

namespace globelens {

engine::Node* uiMember(std::string_view name) {
    engine::Node* member = UI_Manager::GetInstance().GetGameObject(name);
    if (!member)
        engine::Log::info(std::string(name) + "组件未加载！");
    return member;
}

void showMember(std::string_view name, bool shown) {
    if (engine::Node* member = uiMember(name))
        member->setActive(shown);
}

void onPressIn(std::string_view name, std::function<void(const std::string& value)> handler) {
    if (auto* button = uiWidget<OnButtonPressed>(name))
        button->pressin.add(std::move(handler));
}

}  // namespace globelens
