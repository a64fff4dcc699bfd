#pragma once

#include <string>

#include "engine/scene3d/Bounds.h"

namespace engine {

// The built-in shapes, each one unit across and centred on the node: a sphere of radius 0.5,
// a cube of side 1, and a quad of side 1 in the x-y plane facing -z (towards a camera that
// looks along +z at it).
enum class PrimitiveMesh { Sphere, Quad, Cube };

const char* toString(PrimitiveMesh primitive);

// What a renderer draws: a built-in shape, or a mesh resource when `resourcePath` is set.
struct MeshRef {
    PrimitiveMesh primitive = PrimitiveMesh::Cube;
    std::string resourcePath;

    static MeshRef of(PrimitiveMesh p) { return {p, {}}; }
    static MeshRef resource(std::string path) { return {PrimitiveMesh::Cube, std::move(path)}; }
    bool isResource() const { return !resourcePath.empty(); }
    // The shape's box in the node's space; a resource mesh is assumed to fill the unit cube
    // unless its renderer is told its bounds.
    Bounds bounds() const;

    friend bool operator==(const MeshRef&, const MeshRef&) = default;
};

}  // namespace engine
