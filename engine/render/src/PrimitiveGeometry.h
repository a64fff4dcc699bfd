#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene3d/Mesh.h"

namespace engine::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// A triangle list in the node's space. Closed shapes have outward normals and may be culled
// by them; open ones (the quad) are seen from both sides.
struct Geometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    bool closed = true;
    bool lit = true;
};

// The built-in shapes, made once. The sphere is mapped equirectangularly: longitude 0 (the
// middle of the picture) faces -z, east is +x, the picture's top is the north pole (+y).
const Geometry& primitiveGeometry(PrimitiveMesh primitive);

}  // namespace engine::render
