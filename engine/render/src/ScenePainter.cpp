#include "ScenePainter.h"

#include <algorithm>
#include <cmath>

#include "PrimitiveGeometry.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine::render {

namespace {

// Towards the light, in the camera's frame: up, left and in front of the view.
const Vec3 kLight = Vec3{-0.45f, 0.55f, -0.7f}.normalized();

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// n' = (M^-1)^T n, so that normals stay normal under non-uniform scale.
Vec3 normalThrough(const Mat4& inverse, Vec3 n) {
    return Vec3{inverse.m[0][0] * n.x + inverse.m[0][1] * n.y + inverse.m[0][2] * n.z,
                inverse.m[1][0] * n.x + inverse.m[1][1] * n.y + inverse.m[1][2] * n.z,
                inverse.m[2][0] * n.x + inverse.m[2][1] * n.y + inverse.m[2][2] * n.z}
        .normalized();
}

}  // namespace

void ScenePainter::paint(DrawContext& dc) {
    Camera* camera = Camera::main();
    if (!camera || !camera->isActiveAndEnabled())
        return;
    view_ = camera->screenProjection();
    vertices_.clear();
    indices_.clear();
    items_.clear();
    for (Scene* scene : dc.engine.loadedScenes())
        for (Node* root : scene->roots())
            for (MeshRenderer* mesh : root->getComponentsInChildren<MeshRenderer>())
                if (mesh->isActiveAndEnabled())
                    addMesh(dc, *camera, *mesh);

    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // Untextured geometry blends by the draw blend mode, textured geometry by its texture's;
    // opaque meshes skip blending, which the software renderer does much faster.
    for (const Item& item : items_) {
        const SDL_BlendMode mode = item.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (item.texture)
            SDL_SetTextureBlendMode(item.texture, mode);
        else
            SDL_SetRenderDrawBlendMode(dc.sdl, mode);
        SDL_RenderGeometry(dc.sdl, item.texture, vertices_.data() + item.firstVertex,
                           static_cast<int>(item.vertexCount), indices_.data() + item.firstIndex,
                           static_cast<int>(item.indexCount));
        if (item.texture && item.opaque)
            SDL_SetTextureBlendMode(item.texture, SDL_BLENDMODE_BLEND);
        dc.stats.triangles += item.indexCount / 3;
    }
    dc.stats.meshes += items_.size();
}

void ScenePainter::addMesh(DrawContext& dc, const Camera& camera, const MeshRenderer& mesh) {
    const Material& material = mesh.material();
    if (material.color.a <= 0)
        return;
    const Transform& t = mesh.node().transform();
    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 world = t.worldMatrix();
    const Mat4 toEye = view * world;
    const float near = camera.nearClip();
    const ScreenProjection& lens = view_;
    const float w = static_cast<float>(dc.width);
    const float h = static_cast<float>(dc.height);

    const Vec3 centre = view.transformPoint(t.position());
    if (centre.z + mesh.localBounds().size.length() * t.lossyScale().length() < near)
        return;  // wholly behind the camera

    TextureView texture;
    if (!material.texturePath.empty())
        texture = dc.textures.forPath(material.texturePath, dc.resources);

    // The geometry in the camera's frame.
    Geometry card;
    const Geometry* g = nullptr;
    eye_.clear();
    shade_.clear();
    if (mesh.mesh().isResource()) {
        card = primitiveGeometry(PrimitiveMesh::Quad);
        const Bounds b = mesh.localBounds();
        const Vec3 s = t.lossyScale();
        const Vec3 c = view.transformPoint(world.transformPoint(b.center));
        const float half = std::max(std::fabs(b.size.x * s.x), std::fabs(b.size.z * s.z)) * 0.5f;
        const float halfY = std::fabs(b.size.y * s.y) * 0.5f;
        for (const MeshVertex& v : card.vertices) {
            eye_.push_back(c + Vec3{v.position.x * 2 * half, v.position.y * 2 * halfY, 0});
            shade_.push_back(1);
        }
        g = &card;
    } else {
        g = &primitiveGeometry(mesh.mesh().primitive);
        const Mat4 inverse = toEye.inverseAffine();
        for (const MeshVertex& v : g->vertices) {
            eye_.push_back(toEye.transformPoint(v.position));
            if (g->lit) {
                const float d = std::max(0.0f, normalThrough(inverse, v.normal).dot(kLight));
                shade_.push_back(std::min(1.0f, 0.55f + 0.6f * d));
            } else {
                shade_.push_back(1);
            }
        }
    }

    Item item;
    item.depth = centre.z;
    item.firstVertex = vertices_.size();
    item.firstIndex = indices_.size();
    item.texture = texture.texture;
    item.opaque = material.color.a >= 1 && (!texture.texture || texture.opaque);
    const Rgba c = material.color;
    for (std::size_t i = 0; i < g->vertices.size(); ++i) {
        const Vec3 p = eye_[i];
        const float z = std::max(p.z, near * 0.5f);
        SDL_Vertex v;
        v.position.x = (p.x / z * lens.scale.x + lens.shift.x + 1) * 0.5f * w;
        v.position.y = (1 - (p.y / z * lens.scale.y + lens.shift.y + 1) * 0.5f) * h;
        const float k = shade_[i];
        v.color = SDL_Color{channel(c.r * k), channel(c.g * k), channel(c.b * k), channel(c.a)};
        v.tex_coord.x = g->vertices[i].uv.x;
        v.tex_coord.y = g->vertices[i].uv.y;
        vertices_.push_back(v);
    }
    const Mat4 inverse = toEye.inverseAffine();
    for (std::size_t i = 0; i + 2 < g->indices.size(); i += 3) {
        const std::uint32_t a = g->indices[i], b = g->indices[i + 1], d = g->indices[i + 2];
        if (eye_[a].z < near || eye_[b].z < near || eye_[d].z < near)
            continue;
        if (g->closed && !mesh.mesh().isResource()) {
            const Vec3 n = normalThrough(
                inverse, g->vertices[a].normal + g->vertices[b].normal + g->vertices[d].normal);
            const Vec3 mid = (eye_[a] + eye_[b] + eye_[d]) / 3.0f;
            if (n.dot(mid) >= 0)
                continue;  // turned away from the camera
        }
        indices_.insert(indices_.end(),
                        {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
    }
    item.vertexCount = vertices_.size() - item.firstVertex;
    item.indexCount = indices_.size() - item.firstIndex;
    if (item.indexCount == 0) {
        vertices_.resize(item.firstVertex);
        return;
    }
    items_.push_back(item);
}

}  // namespace engine::render
