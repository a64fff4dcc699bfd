#include "engine/scene3d/MeshRenderer.h"

#include <string>

#include "LiveList.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/scene3d/Frustum.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "engine/scene3d/VisibilityListener.h"

namespace engine {

bool MeshRenderer::setMaterialByName(std::string_view name) {
    const auto* library = engine().system<MaterialLibrary>();
    const Material* found = library ? library->find(name) : nullptr;
    if (!found) {
        Log::warning("material \"" + std::string(name) + "\" not found for \"" + node().name() +
                     "\"");
        return false;
    }
    material_ = *found;
    return true;
}

Bounds MeshRenderer::worldBounds() const {
    return localBounds().transformed(node().transform().worldMatrix());
}

void MeshRenderer::onEnable() {
    detail::LiveList<MeshRenderer>::add(this);
}

void MeshRenderer::onDisable() {
    detail::LiveList<MeshRenderer>::remove(this);
    // A renderer that stops drawing is no longer seen by anyone.
    setVisible(false);
}

void MeshRenderer::updateVisibility(const Frustum* view) {
    setVisible(view && view->intersects(node().transform().worldMatrix(), localBounds()));
}

void MeshRenderer::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    Node& n = node();
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component& c = n.component(i);
        auto* listener = dynamic_cast<VisibilityListener*>(&c);
        if (!listener || !c.isActiveAndEnabled())
            continue;
        if (visible)
            engine().guarded(c, "onBecameVisible", [&] { listener->onBecameVisible(*this); });
        else
            engine().guarded(c, "onBecameInvisible", [&] { listener->onBecameInvisible(*this); });
    }
}

}  // namespace engine
