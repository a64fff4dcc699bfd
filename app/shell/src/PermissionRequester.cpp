#include "app/shell/PermissionRequester.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/permissions/Permissions.h"

namespace globelens {

void PermissionRequester::onUpdate() {
    const auto& touches = engine().input().touches();
    if (touches.empty() || touches.front().phase != engine::TouchPhase::Began)
        return;
    auto* permissions = engine().findService<engine::Permissions>();
    if (!permissions) {
        engine::Log::warning("PermissionRequester: no permission facility");
        return;
    }
    permissions->request(kPermission, [permissions](engine::PermissionAnswer answer) {
        switch (answer) {
            case engine::PermissionAnswer::DeniedForGood:
                engine::Log::info("权限被拒绝且不再询问");
                permissions->openAppSettings();
                break;
            case engine::PermissionAnswer::Granted:
                engine::Log::info("权限已开启");
                break;
            case engine::PermissionAnswer::Denied:
                engine::Log::info("权限被拒绝");
                break;
        }
    });
}

}  // namespace globelens
