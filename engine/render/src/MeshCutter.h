#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene3d/ScreenProjection.h"

namespace engine::render {

// Cuts one mesh's triangles to what is seen of them: the part in front of the near plane and
// within a band around the screen, and outside any occluding shape's outline (a triangle across
// the outline is halved down to a few pixels, then cut straight where its edges pass behind
// the shape). The band keeps screen coordinates small enough for SDL's software renderer,
// whose integer edge arithmetic overflows for points far off the screen (those near the near
// plane).
//
// The pieces are watertight: every edge's midpoint and crossing is made once and shared by
// both triangles along the edge, and a piece whose neighbour was halved further takes in the
// points the neighbour made on their common edge. A rasteriser then fills the pieces without
// gaps, as it does a mesh whose triangles share their vertices.
class MeshCutter {
  public:
    // Whether an eye-space point lies behind an occluder; where an eye-space point lands on
    // the screen, in pixels (top-left origin).
    using Hidden = std::function<bool(Vec3)>;
    using Project = std::function<SDL_FPoint(Vec3)>;

    // The frame's view: its near plane and the projection that lays eye space on the screen.
    void setView(const ScreenProjection& view, float near);
    // Whether an eye-space point lies before the near plane or outside the band.
    bool clipped(Vec3 eyePoint) const;

    // Starts a mesh whose vertices are `vertices` from `first` on, seen at the eye-space
    // points `eye` with `hidden` telling which of them an occluder hides (both indexed from
    // `first`). New vertices are added to all three.
    void begin(std::vector<SDL_Vertex>& vertices, std::size_t first, std::vector<Vec3>& eye,
               std::vector<char>& hidden, Hidden isHidden, Project project);
    // Adds what is seen of the triangle (a, b, c), indices from `first`.
    void add(int a, int b, int c);
    // Appends the pieces' triangles (indices from `first`), keeping the triangles' winding.
    void finish(std::vector<int>& indices);

  private:
    struct Leaf {
        int a, b, c;
    };
    void refine(int a, int b, int c, int depth);
    // Adds the boundary of the edge from u to v, without v, with every midpoint made on it.
    void chain(int u, int v, bool& split);
    void emit(std::vector<int>& indices, bool split);
    void triangle(std::vector<int>& indices, int a, int b, int c);

    // A vertex at t along the edge from a to b, interpolated.
    int between(int a, int b, float t);
    int midpoint(int a, int b);
    // Where the edge from a to b passes behind the occluder (one end hidden, the other not).
    int crossing(int a, int b);
    // Where the edge from a to b passes through clip plane k (one end inside it).
    int planeCrossing(int k, int a, int b);
    float side(int k, int i) const;
    // The vertex at the mean of `points`.
    int centre(const std::vector<int>& points);

    bool isHidden(int i) const { return (*hidden_)[static_cast<std::size_t>(i)] != 0; }
    static std::uint64_t key(int a, int b);

    std::vector<SDL_Vertex>* vertices_ = nullptr;
    std::size_t first_ = 0;
    std::vector<Vec3>* eye_ = nullptr;
    std::vector<char>* hidden_ = nullptr;
    // The near plane and the band's four sides: a x + b y + c z + d >= 0 inside.
    static constexpr int kPlanes = 5;
    float planes_[kPlanes][4] = {};
    Hidden hiddenAt_;
    Project project_;
    std::vector<Leaf> leaves_;
    std::unordered_map<std::uint64_t, int> midpoints_;
    std::unordered_map<std::uint64_t, int> crossings_;
    std::unordered_map<std::uint64_t, int> planeCrossings_[kPlanes];
    std::vector<int> polygon_;
    std::vector<int> clippedPolygon_;
    std::vector<int> boundary_;
    std::vector<int> kept_;
    // Where this mesh's pieces start in the indices.
    std::size_t firstPiece_ = 0;
};

}  // namespace engine::render
