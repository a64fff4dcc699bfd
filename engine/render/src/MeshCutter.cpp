#include "MeshCutter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::render {

namespace {

// Triangles across an outline are halved down to this size in pixels (or this many times),
// then cut straight along it, found to within 1/64 of an edge.
constexpr float kStraight = 12.0f;
constexpr int kMaxSplits = 6;
constexpr int kCrossingSteps = 6;
// The band around the screen, in pixels: SDL's software renderer keeps twice the pixel
// coordinates in ints and multiplies their differences, which stays below 2^31 with this.
constexpr float kBand = 4096.0f;

std::uint8_t mixChannel(std::uint8_t x, std::uint8_t y, float t) {
    return static_cast<std::uint8_t>(static_cast<float>(x) +
                                     (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
}

}  // namespace

std::uint64_t MeshCutter::key(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

void MeshCutter::setView(const ScreenProjection& view, float near) {
    const float sx = view.scale.x, sy = view.scale.y, hx = view.shift.x, hy = view.shift.y;
    // In view units, where the screen is -1..1 each way.
    const float bx = 1 + 2 * kBand / std::max(1.0f, view.screenSize.x);
    const float by = 1 + 2 * kBand / std::max(1.0f, view.screenSize.y);
    const float planes[kPlanes][4] = {{0, 0, 1, -near},
                                      {sx, 0, hx + bx, 0},
                                      {-sx, 0, bx - hx, 0},
                                      {0, sy, hy + by, 0},
                                      {0, -sy, by - hy, 0}};
    std::copy(&planes[0][0], &planes[0][0] + kPlanes * 4, &planes_[0][0]);
}

bool MeshCutter::clipped(Vec3 p) const {
    for (const auto& k : planes_)
        if (k[0] * p.x + k[1] * p.y + k[2] * p.z + k[3] < 0)
            return true;
    return false;
}

float MeshCutter::side(int k, int i) const {
    const Vec3 p = (*eye_)[static_cast<std::size_t>(i)];
    const float* f = planes_[k];
    return f[0] * p.x + f[1] * p.y + f[2] * p.z + f[3];
}

void MeshCutter::begin(std::vector<SDL_Vertex>& vertices, std::size_t first, std::vector<Vec3>& eye,
                       std::vector<char>& hidden, Hidden isHidden, Project project) {
    vertices_ = &vertices;
    first_ = first;
    eye_ = &eye;
    hidden_ = &hidden;
    hiddenAt_ = std::move(isHidden);
    project_ = std::move(project);
    leaves_.clear();
    midpoints_.clear();
    crossings_.clear();
    for (auto& m : planeCrossings_)
        m.clear();
}

int MeshCutter::between(int a, int b, float t) {
    const SDL_Vertex va = (*vertices_)[first_ + static_cast<std::size_t>(a)];
    const SDL_Vertex vb = (*vertices_)[first_ + static_cast<std::size_t>(b)];
    const Vec3 pa = (*eye_)[static_cast<std::size_t>(a)];
    const Vec3 p = pa + ((*eye_)[static_cast<std::size_t>(b)] - pa) * t;
    SDL_Vertex v;
    v.position = project_(p);
    v.color =
        SDL_Color{mixChannel(va.color.r, vb.color.r, t), mixChannel(va.color.g, vb.color.g, t),
                  mixChannel(va.color.b, vb.color.b, t), mixChannel(va.color.a, vb.color.a, t)};
    v.tex_coord = {va.tex_coord.x + (vb.tex_coord.x - va.tex_coord.x) * t,
                   va.tex_coord.y + (vb.tex_coord.y - va.tex_coord.y) * t};
    vertices_->push_back(v);
    eye_->push_back(p);
    hidden_->push_back(hiddenAt_(p) ? 1 : 0);
    return static_cast<int>(eye_->size() - 1);
}

// Made from the lower index to the higher, once an edge.
int MeshCutter::midpoint(int a, int b) {
    const auto [it, made] = midpoints_.try_emplace(key(a, b), 0);
    if (made)
        it->second = between(std::min(a, b), std::max(a, b), 0.5f);
    return it->second;
}

// Searched from the seen end towards the hidden one, once an edge.
int MeshCutter::crossing(int a, int b) {
    const auto [it, made] = crossings_.try_emplace(key(a, b), 0);
    if (!made)
        return it->second;
    const int seen = isHidden(a) ? b : a;
    const int behind = seen == a ? b : a;
    const Vec3 from = (*eye_)[static_cast<std::size_t>(seen)];
    const Vec3 to = (*eye_)[static_cast<std::size_t>(behind)];
    float lo = 0, hi = 1;
    for (int i = 0; i < kCrossingSteps; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (hiddenAt_(from + (to - from) * mid) ? hi : lo) = mid;
    }
    const int v = between(seen, behind, lo);
    it->second = v;
    return v;
}

int MeshCutter::planeCrossing(int k, int a, int b) {
    const auto [it, made] = planeCrossings_[k].try_emplace(key(a, b), 0);
    if (!made)
        return it->second;
    const int in = side(k, a) >= 0 ? a : b;
    const int out = in == a ? b : a;
    const float fin = side(k, in), fout = side(k, out);
    const int v = between(in, out, fin / (fin - fout));
    it->second = v;
    return v;
}

int MeshCutter::centre(const std::vector<int>& points) {
    Vec3 p;
    float r = 0, g = 0, b = 0, a = 0, u = 0, w = 0;
    for (int i : points) {
        p += (*eye_)[static_cast<std::size_t>(i)];
        const SDL_Vertex& v = (*vertices_)[first_ + static_cast<std::size_t>(i)];
        r += v.color.r;
        g += v.color.g;
        b += v.color.b;
        a += v.color.a;
        u += v.tex_coord.x;
        w += v.tex_coord.y;
    }
    const float n = static_cast<float>(points.size());
    const auto mean = [n](float sum) { return static_cast<std::uint8_t>(sum / n + 0.5f); };
    p = p / n;
    SDL_Vertex v;
    v.position = project_(p);
    v.color = SDL_Color{mean(r), mean(g), mean(b), mean(a)};
    v.tex_coord = {u / n, w / n};
    vertices_->push_back(v);
    eye_->push_back(p);
    hidden_->push_back(0);
    return static_cast<int>(eye_->size() - 1);
}

void MeshCutter::add(int a, int b, int c) {
    polygon_.assign({a, b, c});
    for (int k = 0; k < kPlanes; ++k) {
        clippedPolygon_.clear();
        const std::size_t n = polygon_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int p = polygon_[i], q = polygon_[(i + 1) % n];
            const bool in = side(k, p) >= 0;
            if (in)
                clippedPolygon_.push_back(p);
            if (in != (side(k, q) >= 0))
                clippedPolygon_.push_back(planeCrossing(k, p, q));
        }
        std::swap(polygon_, clippedPolygon_);
        if (polygon_.size() < 3)
            return;
    }
    for (std::size_t i = 1; i + 1 < polygon_.size(); ++i)
        refine(polygon_[0], polygon_[i], polygon_[i + 1], 0);
}

void MeshCutter::refine(int a, int b, int c, int depth) {
    const int seen = !isHidden(a) + !isHidden(b) + !isHidden(c);
    // What lies behind a convex shape is a convex region: a triangle with every corner in it
    // is wholly hidden.
    if (seen == 0)
        return;
    if (seen < 3 && depth < kMaxSplits) {
        const auto at = [&](int i) {
            return (*vertices_)[first_ + static_cast<std::size_t>(i)].position;
        };
        const SDL_FPoint pa = at(a), pb = at(b), pc = at(c);
        const float size =
            std::max({std::fabs(pa.x - pb.x), std::fabs(pa.y - pb.y), std::fabs(pb.x - pc.x),
                      std::fabs(pb.y - pc.y), std::fabs(pc.x - pa.x), std::fabs(pc.y - pa.y)});
        if (size > kStraight) {
            const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            refine(a, ab, ca, depth + 1);
            refine(ab, b, bc, depth + 1);
            refine(ca, bc, c, depth + 1);
            refine(ab, bc, ca, depth + 1);
            return;
        }
    }
    leaves_.push_back({a, b, c});
}

void MeshCutter::chain(int u, int v, bool& split) {
    if (const auto it = midpoints_.find(key(u, v)); it != midpoints_.end()) {
        split = true;
        chain(u, it->second, split);
        chain(it->second, v, split);
        return;
    }
    boundary_.push_back(u);
}

void MeshCutter::finish(std::vector<int>& indices) {
    firstPiece_ = indices.size();
    for (const Leaf& leaf : leaves_) {
        boundary_.clear();
        bool split = false;
        chain(leaf.a, leaf.b, split);
        const std::size_t toB = boundary_.size();
        chain(leaf.b, leaf.c, split);
        const std::size_t toC = boundary_.size();
        chain(leaf.c, leaf.a, split);
        // Points along one edge only (a finer neighbour's there) and nothing hidden: a fan
        // from the corner across from that edge.
        const std::size_t along[3] = {toB, toC - toB, boundary_.size() - toC};
        const bool oneEdge = (along[0] > 1) + (along[1] > 1) + (along[2] > 1) == 1;
        if (oneEdge &&
            std::none_of(boundary_.begin(), boundary_.end(), [&](int i) { return isHidden(i); })) {
            const int apex = along[0] > 1 ? leaf.c : along[1] > 1 ? leaf.a : leaf.b;
            std::rotate(boundary_.begin(), std::find(boundary_.begin(), boundary_.end(), apex),
                        boundary_.end());
            for (std::size_t i = 1; i + 1 < boundary_.size(); ++i)
                triangle(indices, boundary_[0], boundary_[i], boundary_[i + 1]);
            continue;
        }
        // The seen part of a convex outline cut straight across: its seen points and the
        // crossings between, in order, which again make a convex outline.
        kept_.clear();
        const std::size_t n = boundary_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int p = boundary_[i], q = boundary_[(i + 1) % n];
            if (!isHidden(p))
                kept_.push_back(p);
            if (isHidden(p) != isHidden(q))
                kept_.push_back(crossing(p, q));
        }
        emit(indices, split);
    }
}

void MeshCutter::emit(std::vector<int>& indices, bool split) {
    // A crossing found at a corner lands on it: the same point twice makes no piece.
    const auto same = [&](int i, int j) {
        const SDL_FPoint a = (*vertices_)[first_ + static_cast<std::size_t>(i)].position;
        const SDL_FPoint b = (*vertices_)[first_ + static_cast<std::size_t>(j)].position;
        return a.x == b.x && a.y == b.y;
    };
    kept_.erase(std::unique(kept_.begin(), kept_.end(), same), kept_.end());
    while (kept_.size() > 1 && same(kept_.front(), kept_.back()))
        kept_.pop_back();
    const std::size_t n = kept_.size();
    if (n < 3)
        return;
    if (n == 3) {
        triangle(indices, kept_[0], kept_[1], kept_[2]);
        return;
    }
    if (n == 4 && !split) {
        triangle(indices, kept_[0], kept_[1], kept_[2]);
        triangle(indices, kept_[0], kept_[2], kept_[3]);
        return;
    }
    // Points along a halved edge lie in a line: a fan from the middle makes no sliver.
    const int middle = centre(kept_);
    for (std::size_t i = 0; i < n; ++i)
        triangle(indices, middle, kept_[i], kept_[(i + 1) % n]);
}

// SDL's software renderer takes two triangles in a row that share two vertices for a
// rectangle when their corners line up with the axes, and draws that rectangle instead (or
// nothing, for a degenerate one). A piece that would share two vertices with the one before
// it takes a copy of one of them.
void MeshCutter::triangle(std::vector<int>& indices, int a, int b, int c) {
    int v[3] = {a, b, c};
    const std::size_t size = indices.size();
    if (size >= firstPiece_ + 3) {
        const int* last = indices.data() + size - 3;
        const auto inLast = [&](int i) { return i == last[0] || i == last[1] || i == last[2]; };
        if (inLast(a) + inLast(b) + inLast(c) == 2) {
            int& shared = inLast(a) ? v[0] : v[1];
            vertices_->push_back((*vertices_)[first_ + static_cast<std::size_t>(shared)]);
            eye_->push_back((*eye_)[static_cast<std::size_t>(shared)]);
            hidden_->push_back((*hidden_)[static_cast<std::size_t>(shared)]);
            shared = static_cast<int>(eye_->size() - 1);
        }
    }
    indices.insert(indices.end(), {v[0], v[1], v[2]});
}
}  // namespace engine::render
