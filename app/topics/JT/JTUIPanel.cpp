#include "JT/JT.h"
#include "app/shell/UI_Manager.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace globelens {

void JTUIPanel::NewMethod() {
    if (engine::Node* shutter = UI_Manager::GetInstance().GetGameObject("JTPhoto"))
        shutter->setActive(true);
    else
        engine::Log::info("JTPhoto组件未加载！");
}

}  // namespace globelens
