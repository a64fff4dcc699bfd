#include "SJ/SJ.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"

namespace globelens {

void SJUIPanel::beforeNarration() {
    const std::string picture = "UI/" + area().code() + "/" + area().TargetName.value_or("");
    const auto& resources = engine().service<engine::Resources>();
    const bool exists = resources.resolve(picture, engine::ResourceKind::Picture).has_value();
    if (auto* image = widget("TextContentPanel").getComponent<engine::ui::Image>())
        image->setPicture(exists ? picture : std::string());
}

}  // namespace globelens
