#include "engine/scene3d/Physics.h"

#include <algorithm>

#include "LiveList.h"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> best;
    for (const Collider* c : detail::LiveList<Collider>::items()) {
        auto hit = c->raycast(ray, maxDistance);
        if (hit && (!best || hit->distance < best->distance))
            best = hit;
    }
    return best;
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    for (const Collider* c : detail::LiveList<Collider>::items())
        if (auto hit = c->raycast(ray, maxDistance))
            hits.push_back(*hit);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace engine
