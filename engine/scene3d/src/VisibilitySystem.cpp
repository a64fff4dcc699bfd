/*
 * Refreshes renderer visibility at the end of a frame against the main camera's frustum, or
 * against a null view when there is no main camera. It walks a snapshot of the live renderers, not
 * the live list itself.
 */
#include "engine/scene3d/VisibilitySystem.h"

#include <optional>

#include "LiveList.h"
#include "engine/Lifeline.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine {

void VisibilitySystem::onFrameEnd(Engine&) {
    std::optional<Frustum> view;
    if (const Camera* camera = Camera::main())
        view = camera->frustum();
    // Listeners may disable or destroy renderers, so hold them weakly.
    renderers_.clear();
    for (MeshRenderer* r : detail::LiveList<MeshRenderer>::items())
        renderers_.emplace_back(r);
    for (auto& ref : renderers_) {
        MeshRenderer* r = ref.get();
        // Checked at its own turn, since a listener called earlier in this loop may have changed
        // this renderer.
        if (r && r->isActiveAndEnabled())
            r->updateVisibility(view ? &*view : nullptr);
    }
    renderers_.clear();
}

}  // namespace engine
