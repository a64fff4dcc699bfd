// Per-frame costs of 3D content: a touch's raycast over every collider and the visibility
// check of every renderer, for scenes from a topic's few dozen objects to many more.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Physics.h"
#include "engine/scene3d/SphereCollider.h"
#include "engine/scene3d/VisibilitySystem.h"

namespace {

// Objects on a globe-like shell under one parent, half of them facing away from the camera.
void populate(engine::Engine& eng, int count, bool colliders, bool renderers) {
    auto& globe = eng.createNode("globe");
    globe.transform().setLocalPosition({0, 0, 3});
    for (int i = 0; i < count; ++i) {
        auto& n = globe.createChild("object");
        const float a = static_cast<float>(i) * 2.39996f;  // golden angle
        const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(1 - y * y);
        n.transform().setLocalPosition({r * std::cos(a), y, r * std::sin(a)});
        n.transform().setLocalScale({0.1f, 0.1f, 0.1f});
        if (colliders)
            n.addComponent<engine::SphereCollider>();
        if (renderers)
            n.addComponent<engine::MeshRenderer>(engine::MeshRef::of(engine::PrimitiveMesh::Cube));
    }
    eng.createNode("camera").addComponent<engine::Camera>().setTaggedMain(true);
}

void BM_RaycastNearest(benchmark::State& state) {
    engine::Engine eng;
    populate(eng, static_cast<int>(state.range(0)), true, false);
    const auto ray = engine::Camera::main()->screenPointToRay({640, 360});
    for (auto _ : state) {
        auto hit = engine::Physics::raycast(ray);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastNearest)->Arg(30)->Arg(300)->Arg(3000);

void BM_VisibilityFrame(benchmark::State& state) {
    engine::Engine eng;
    populate(eng, static_cast<int>(state.range(0)), false, true);
    engine::VisibilitySystem visibility;
    auto& camera = engine::Camera::main()->node().transform();
    float turn = 0;
    for (auto _ : state) {
        // Sweep the view so renderers keep coming and going.
        turn = turn > 40 ? -40 : turn + 1;
        camera.setLocalEulerAngles({0, turn, 0});
        visibility.onFrameEnd(eng);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VisibilityFrame)->Arg(30)->Arg(300)->Arg(3000);

}  // namespace
