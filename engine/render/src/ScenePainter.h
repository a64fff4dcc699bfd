#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "DrawContext.h"
#include "MeshCutter.h"
#include "engine/math/Matrix.h"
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
//
// Occluding shapes hide what lies behind them: a triangle whose corners all lie behind one is
// dropped, one partly behind is split along the shape's outline, so the far side of a
// see-through globe stays hidden while its own front faces still blend. Triangles through the
// near plane are cut there. Cut pieces meet without gaps (MeshCutter).
class ScenePainter {
  public:
    void paint(DrawContext& dc);
    // Whether the last frame painted the renderer.
    bool drew(const MeshRenderer& mesh) const;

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
    // An occluding shape, in its own unit space: the eye there, and the way into it from the
    // camera's frame.
    struct Occluder {
        const MeshRenderer* mesh = nullptr;
        bool sphere = true;
        Mat4 fromEye;
        Vec3 eye;
    };
    void addMesh(DrawContext& dc, const Camera& camera, const MeshRenderer& mesh);
    // The texture to draw a flat picture with, given where its vertices from `firstVertex` on
    // fall on the screen: the picture itself or a reduced copy of it.
    SDL_Texture* reducedFor(DrawContext& dc, const std::string& path, const TextureView& texture,
                            std::size_t firstVertex) const;
    void findOccluders(const Camera& camera);
    bool hidden(Vec3 eyePoint, const MeshRenderer& mesh) const;

    ScreenProjection view_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Item> items_;
    std::vector<Vec3> eye_;
    std::vector<float> shade_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Occluder> occluders_;
    std::vector<const MeshRenderer*> drawn_;
    // Per vertex of the mesh being added: whether an occluder hides it.
    std::vector<char> hidden_;
    MeshCutter cutter_;
    float near_ = 0;
    float width_ = 0;
    float height_ = 0;
    SDL_FPoint project(Vec3 eyePoint) const;
};

}  // namespace engine::render
