#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/shell/UI_Manager.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace globelens {

class OnButtonPressed;

// How plane code reaches its widgets: by name among the UI members. A name that no live member
// has is logged as "<name>组件未加载！" and the operation dropped.
engine::Node* uiMember(std::string_view name);

// The widget component of a member; null (logged as above) when the member is missing, and a
// failure when the member is there but is not that kind of widget.
template <typename W>
W* uiWidget(std::string_view name) {
    engine::Node* member = uiMember(name);
    if (!member)
        return nullptr;
    W* widget = member->getComponent<W>();
    if (!widget)
        throw std::runtime_error("UI member \"" + std::string(name) +
                                 "\" is not the widget asked for");
    return widget;
}

void showMember(std::string_view name, bool shown);

// Adds a press-in handler to the press-and-hold button of that name.
void onPressIn(std::string_view name, std::function<void(const std::string& value)> handler);

}  // namespace globelens
