#include "app/shell/ExitManger.h"

#include "app/shell/UTO.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace globelens {

void ExitManger::onStart() {
    if (UTO* bridge = UTO::GetInstance()) {
        bridge->Return();
        return;
    }
    // Without a bridge nobody hands the app back; end the run rather than idle in an empty scene.
    engine::Log::warning("UTO不存在");
    engine().quit();
}

}  // namespace globelens
