#include "engine/scene3d/Mesh.h"

namespace engine {

const char* toString(PrimitiveMesh primitive) {
    switch (primitive) {
        case PrimitiveMesh::Sphere:
            return "sphere";
        case PrimitiveMesh::Quad:
            return "quad";
        case PrimitiveMesh::Cube:
            return "cube";
    }
    return "?";
}

Bounds MeshRef::bounds() const {
    if (!isResource() && primitive == PrimitiveMesh::Quad)
        return {{}, {1, 1, 0}};
    return {{}, {1, 1, 1}};
}

}  // namespace engine
