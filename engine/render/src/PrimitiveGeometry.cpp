/*
 * Builds the sphere, quad and cube as indexed triangle lists centred on the origin and one unit
 * across, and hands them out by reference. Texture v runs downwards, 0 being the picture's top
 * row.
 */
#include "PrimitiveGeometry.h"

#include <cmath>
#include <numbers>

namespace engine::render {

namespace {

// A grid of rings + 1 rows by segments + 1 columns; both counts must be at least 1, as they are
// divided by. The last column lies where the first does but has u = 1 instead of 0, so the picture
// does not run backwards across the seam.
Geometry makeSphere(int rings, int segments) {
    Geometry g;
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i <= rings; ++i) {
        const float lat = pi * 0.5f - pi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            // With 48 segments, column 24 gives longitude 0 and u = 0.5.
            const float lon = -pi + 2 * pi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat),
                         -std::cos(lat) * std::cos(lon)};
            g.vertices.push_back({n * 0.5f,
                                  n,
                                  {static_cast<float>(j) / static_cast<float>(segments),
                                   static_cast<float>(i) / static_cast<float>(rings)}});
        }
    }
    const auto at = [&](int i, int j) {
        // Rows are segments + 1 long: with 48 segments, at(1, 0) is 49.
        return static_cast<std::uint32_t>(i * (segments + 1) + j);
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // All vertices of a pole row coincide, so the triangle with two corners there would
            // have no area. The top row drops its first triangle and the bottom row its second.
            if (i != 0)
                g.indices.insert(g.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            if (i != rings - 1)
                g.indices.insert(g.indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    return g;
}

Geometry makeQuad() {
    Geometry g;
    g.closed = false;
    g.lit = false;
    const Vec3 n{0, 0, -1};
    g.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 1}},
                  {{0.5f, -0.5f, 0}, n, {1, 1}},
                  {{0.5f, 0.5f, 0}, n, {1, 0}},
                  {{-0.5f, 0.5f, 0}, n, {0, 0}}};
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
}

// Corners are not shared between faces, since each face needs its own normal and uv there: 24
// vertices, not 8.
Geometry makeCube() {
    Geometry g;
    // Each face: its normal and two axes spanning it.
    const Vec3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& f : faces) {
        // Taken before the four corners are pushed, so the third face's indices start from 8.
        const auto base = static_cast<std::uint32_t>(g.vertices.size());
        // For the first face the centre is (0, 0, -0.5), and c - u - v gives the corner (-0.5,
        // -0.5, -0.5).
        const Vec3 c = f[0] * 0.5f;
        const Vec3 u = f[1] * 0.5f;
        const Vec3 v = f[2] * 0.5f;
        g.vertices.push_back({c - u - v, f[0], {0, 1}});
        g.vertices.push_back({c + u - v, f[0], {1, 1}});
        g.vertices.push_back({c + u + v, f[0], {1, 0}});
        g.vertices.push_back({c - u + v, f[0], {0, 0}});
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return g;
}

}  // namespace

const Geometry& primitiveGeometry(PrimitiveMesh primitive) {
    // The first call builds all three, whichever is asked for; they last until the program ends,
    // so callers may keep the reference.
    static const Geometry sphere = makeSphere(24, 48);
    static const Geometry quad = makeQuad();
    static const Geometry cube = makeCube();
    switch (primitive) {
        case PrimitiveMesh::Sphere:
            return sphere;
        case PrimitiveMesh::Quad:
            return quad;
        case PrimitiveMesh::Cube:
            return cube;
    }
    // Reached only by a value outside the enumerators above, which gets the cube.
    return cube;
}

}  // namespace engine::render
