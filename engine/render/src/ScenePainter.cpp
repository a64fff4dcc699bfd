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

// Points this close to an occluder's surface along the line of sight count as on it, so that
// what stands on the shape stays drawn.
constexpr float kSurface = 1e-3f;
// A picture card drawn much smaller than its picture is drawn from the copy halved to the
// nearest size (as GPUs choose mipmaps: from 0.7 to 1.4 texels a pixel): the software
// renderer samples one texel a pixel, and a GPU filters only the texels next to where it
// samples, so a far card would shimmer as it moves. No copy below this many pixels a side.
constexpr float kHalvedBeyond = 1.4142f;
constexpr int kSmallestReduced = 16;

// Where the segment from e to q (t from 0 to 1) first enters the unit-diameter sphere or cube
// at the origin; above 1 when it does not reach it.
float entry(bool sphere, Vec3 e, Vec3 q) {
    const Vec3 d = q - e;
    if (sphere) {
        const float a = d.dot(d), b = e.dot(d), c = e.dot(e) - 0.25f;
        const float disc = b * b - a * c;
        if (a <= 0 || disc <= 0 || b >= 0)
            return 2;
        return (-b - std::sqrt(disc)) / a;
    }
    float in = 0, out = 2;
    const float eo[3] = {e.x, e.y, e.z}, dd[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dd[i]) < 1e-9f) {
            if (std::fabs(eo[i]) > 0.5f)
                return 2;
            continue;
        }
        float t0 = (-0.5f - eo[i]) / dd[i], t1 = (0.5f - eo[i]) / dd[i];
        if (t0 > t1)
            std::swap(t0, t1);
        in = std::max(in, t0);
        out = std::min(out, t1);
    }
    return in < out ? in : 2;
}

}  // namespace

bool ScenePainter::drew(const MeshRenderer& mesh) const {
    return std::find(drawn_.begin(), drawn_.end(), &mesh) != drawn_.end();
}

void ScenePainter::findOccluders(const Camera& camera) {
    occluders_.clear();
    const Mat4 view = camera.worldToCameraMatrix();
    for (const MeshRenderer* mesh : meshes_) {
        const PrimitiveMesh shape = mesh->mesh().primitive;
        if (!mesh->occludes() || mesh->mesh().isResource() || shape == PrimitiveMesh::Quad)
            continue;
        Occluder o;
        o.mesh = mesh;
        o.sphere = shape == PrimitiveMesh::Sphere;
        o.fromEye = (view * mesh->node().transform().worldMatrix()).inverseAffine();
        o.eye = o.fromEye.transformPoint({0, 0, 0});
        // Seen from inside, the shape hides nothing (its faces are all turned away).
        const bool inside = o.sphere ? o.eye.dot(o.eye) <= 0.25f
                                     : std::fabs(o.eye.x) <= 0.5f && std::fabs(o.eye.y) <= 0.5f &&
                                           std::fabs(o.eye.z) <= 0.5f;
        if (!inside)
            occluders_.push_back(o);
    }
}

bool ScenePainter::hidden(Vec3 p, const MeshRenderer& mesh) const {
    for (const Occluder& o : occluders_)
        if (o.mesh != &mesh && entry(o.sphere, o.eye, o.fromEye.transformPoint(p)) < 1 - kSurface)
            return true;
    return false;
}

SDL_FPoint ScenePainter::project(Vec3 p) const {
    const float z = std::max(p.z, near_ * 0.5f);
    return {(p.x / z * view_.scale.x + view_.shift.x + 1) * 0.5f * width_,
            (1 - (p.y / z * view_.scale.y + view_.shift.y + 1) * 0.5f) * height_};
}

void ScenePainter::paint(DrawContext& dc) {
    Camera* camera = Camera::main();
    drawn_.clear();
    if (!camera || !camera->isActiveAndEnabled())
        return;
    view_ = camera->screenProjection();
    near_ = camera->nearClip();
    cutter_.setView(view_, near_);
    width_ = static_cast<float>(dc.width);
    height_ = static_cast<float>(dc.height);
    vertices_.clear();
    indices_.clear();
    items_.clear();
    meshes_.clear();
    for (Scene* scene : dc.engine.loadedScenes())
        for (Node* root : scene->roots())
            for (MeshRenderer* mesh : root->getComponentsInChildren<MeshRenderer>())
                if (mesh->isActiveAndEnabled())
                    meshes_.push_back(mesh);
    // An invisible occluder still hides what is behind it (a real object in a camera picture).
    findOccluders(*camera);
    for (MeshRenderer* mesh : meshes_)
        if (mesh->material().color.a > 0)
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

SDL_Texture* ScenePainter::reducedFor(DrawContext& dc, const std::string& path,
                                      const TextureView& texture, std::size_t firstVertex) const {
    // The quad's corners run along the picture's width (0 to 1), then up its height (1 to 2);
    // the nearer of each pair of sides decides, as does the less reduced way when it is seen
    // edge-on.
    const auto length = [&](std::size_t a, std::size_t b) {
        const SDL_FPoint p = vertices_[firstVertex + a].position;
        const SDL_FPoint q = vertices_[firstVertex + b].position;
        return std::hypot(p.x - q.x, p.y - q.y);
    };
    const float across = std::max({1.0f, length(0, 1), length(3, 2)});
    const float up = std::max({1.0f, length(1, 2), length(0, 3)});
    float ratio = std::min(texture.width / across, texture.height / up);
    int w = texture.width, h = texture.height, times = 0;
    while (ratio > kHalvedBeyond && w >= 2 * kSmallestReduced && h >= 2 * kSmallestReduced) {
        w /= 2;
        h /= 2;
        ratio /= 2;
        ++times;
    }
    if (times == 0)
        return texture.texture;
    const TextureView reduced = dc.textures.forPathHalved(path, dc.resources, times);
    return reduced ? reduced.texture : texture.texture;
}

void ScenePainter::addMesh(DrawContext& dc, const Camera& camera, const MeshRenderer& mesh) {
    const Material& material = mesh.material();
    const Transform& t = mesh.node().transform();
    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 world = t.worldMatrix();
    const Mat4 toEye = view * world;
    const float near = camera.nearClip();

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
    hidden_.clear();
    std::size_t hiddenCount = 0;
    for (std::size_t i = 0; i < g->vertices.size(); ++i) {
        SDL_Vertex v;
        v.position = project(eye_[i]);
        const float k = shade_[i];
        v.color = SDL_Color{channel(c.r * k), channel(c.g * k), channel(c.b * k), channel(c.a)};
        v.tex_coord.x = g->vertices[i].uv.x;
        v.tex_coord.y = g->vertices[i].uv.y;
        vertices_.push_back(v);
        const bool behind = !occluders_.empty() && hidden(eye_[i], mesh);
        hidden_.push_back(behind ? 1 : 0);
        hiddenCount += behind ? 1 : 0;
    }
    const bool flat = mesh.mesh().isResource() || mesh.mesh().primitive == PrimitiveMesh::Quad;
    if (texture && flat)
        item.texture = reducedFor(dc, material.texturePath, texture, item.firstVertex);
    if (hiddenCount == g->vertices.size()) {
        // Every corner behind a convex occluder: the whole mesh is.
        vertices_.resize(item.firstVertex);
        ++dc.stats.occluded;
        return;
    }
    // Wholly seen, in front of the near plane and near the screen, the triangles are drawn as
    // they are; else they are all cut, so that the pieces still meet along every edge.
    const bool cut = hiddenCount > 0 || std::any_of(eye_.begin(), eye_.end(),
                                                    [this](Vec3 p) { return cutter_.clipped(p); });
    if (cut)
        cutter_.begin(
            vertices_, item.firstVertex, eye_, hidden_,
            [this, &mesh](Vec3 p) { return hidden(p, mesh); },
            [this](Vec3 p) { return project(p); });
    const Mat4 inverse = toEye.inverseAffine();
    for (std::size_t i = 0; i + 2 < g->indices.size(); i += 3) {
        const std::uint32_t a = g->indices[i], b = g->indices[i + 1], d = g->indices[i + 2];
        if (g->closed && !mesh.mesh().isResource()) {
            const Vec3 n = normalThrough(
                inverse, g->vertices[a].normal + g->vertices[b].normal + g->vertices[d].normal);
            const Vec3 mid = (eye_[a] + eye_[b] + eye_[d]) / 3.0f;
            if (n.dot(mid) >= 0)
                continue;  // turned away from the camera
        }
        if (cut)
            cutter_.add(static_cast<int>(a), static_cast<int>(b), static_cast<int>(d));
        else
            indices_.insert(indices_.end(),
                            {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
    }
    if (cut)
        cutter_.finish(indices_);
    item.vertexCount = vertices_.size() - item.firstVertex;
    item.indexCount = indices_.size() - item.firstIndex;
    if (item.indexCount == 0) {
        vertices_.resize(item.firstVertex);
        return;
    }
    items_.push_back(item);
    drawn_.push_back(&mesh);
}

}  // namespace engine::render
