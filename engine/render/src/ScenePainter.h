#pragma once

#include <SDL.h>

#include <vector>

#include "DrawContext.h"
#include "engine/scene3d/ScreenProjection.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace engine::render {

// Draws what the main camera sees of the enabled mesh renderers: each mesh lit from the upper
// left and tinted by its material, textured when the material has a picture. Meshes are drawn
// far to near by the depth of their node (painter's order); inside a closed mesh, faces turned
// away are dropped, so convex shapes need no sorting of their own. Mesh resources, which have
// no geometry here, show as a picture card facing the camera.
class ScenePainter {
  public:
    void paint(DrawContext& dc);

  private:
    struct Item {
        float depth = 0;
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    void addMesh(DrawContext& dc, const Camera& camera, const MeshRenderer& mesh);

    ScreenProjection view_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Item> items_;
    std::vector<Vec3> eye_;
    std::vector<float> shade_;
};

}  // namespace engine::render
