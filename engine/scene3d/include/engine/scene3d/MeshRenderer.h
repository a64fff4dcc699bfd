#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/scene3d/Bounds.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Mesh.h"

namespace engine {

class Frustum;

// Draws a mesh with one material at its node. The enabled flag is the component's own. Whether
// the main camera sees it is worked out once per frame by the VisibilitySystem, which tells the
// VisibilityListener components of the node when that changes.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshRef mesh) : mesh_(std::move(mesh)) {}

    const MeshRef& mesh() const { return mesh_; }
    void setMesh(MeshRef mesh) { mesh_ = std::move(mesh); }

    const Material& material() const { return material_; }
    void setMaterial(const Material& material) { material_ = material; }
    // A material of the engine's MaterialLibrary; a missing name is logged and the material
    // stays as it was.
    bool setMaterialByName(std::string_view name);

    // Whether the closed shape (a sphere or a cube) hides from the camera whatever lies behind
    // it, however see-through its material (fully transparent included); quads and mesh
    // resources hide nothing.
    bool occludes() const { return occludes_; }
    void setOccludes(bool occludes) { occludes_ = occludes; }

    // The box the mesh fills in the node's space: the mesh's own unless set here.
    Bounds localBounds() const { return bounds_ ? *bounds_ : mesh_.bounds(); }
    void setLocalBounds(Bounds bounds) { bounds_ = bounds; }
    void clearLocalBounds() { bounds_.reset(); }
    Bounds worldBounds() const;

    // Seen by the main camera at the last check.
    bool isVisible() const { return visible_; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class VisibilitySystem;
    void setVisible(bool visible);
    void updateVisibility(const Frustum* view);

    MeshRef mesh_;
    Material material_;
    std::optional<Bounds> bounds_;
    bool occludes_ = false;
    bool visible_ = false;
};

}  // namespace engine
