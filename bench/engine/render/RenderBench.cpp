// Frames at 1280 x 720 drawn off-screen by SDL's software renderer, on one core.
//   *Render: drawing one frame of the scene (UI layout, textures cached)
//   CameraGlobe*: a frame of the camera topic, each with a new camera picture and a turned
//   globe, so that the picture is uploaded and the painter redoes its work every frame
//   *Logic:  one engine frame without drawing (systems, components, UI events)
//   *Frame:  both, as a headless front end runs them
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchScenes.h"
#include "engine/media/PictureCodec.h"
#include "engine/platform/HeadlessFrontEnd.h"
#include "engine/render/Renderer.h"

namespace {

using Build = void (*)(engine::Engine&);

void renderOnly(benchmark::State& state, Build build, const char* name) {
    engine::Engine eng;
    bench::services(eng);
    build(eng);
    eng.step();
    auto renderer = engine::Renderer::offscreen(eng);
    renderer->draw();  // fills the caches
    for (auto _ : state)
        renderer->draw();
    // With GLOBELENS_SHOT_DIR set, the frame is kept there to look at.
    if (const char* dir = std::getenv("GLOBELENS_SHOT_DIR"))
        engine::savePng(renderer->readFrame(), std::string(dir) + "/" + name + ".png");
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
    state.counters["graphics"] = static_cast<double>(renderer->stats().uiGraphics);
}

void logicOnly(benchmark::State& state, Build build) {
    engine::Engine eng;
    bench::services(eng);
    build(eng);
    eng.step();
    for (auto _ : state)
        eng.step();
}

void wholeFrame(benchmark::State& state, Build build) {
    engine::Engine eng;
    bench::services(eng);
    engine::HeadlessFrontEnd front(eng, {1280, 720});
    build(eng);
    front.step();
    for (auto _ : state)
        front.step();
}

void BM_BackdropRender(benchmark::State& s) {
    renderOnly(
        s, [](engine::Engine&) {}, "Backdrop");
}
void BM_UiPlaneRender(benchmark::State& s) {
    renderOnly(s, bench::settingsPlane, "UiPlane");
}
void BM_UiPlaneLogic(benchmark::State& s) {
    logicOnly(s, bench::settingsPlane);
}
void BM_UiPlaneFrame(benchmark::State& s) {
    wholeFrame(s, bench::settingsPlane);
}
void BM_GlobeRender(benchmark::State& s) {
    renderOnly(s, bench::globeScene, "Globe");
}
void BM_GlobeLogic(benchmark::State& s) {
    logicOnly(s, bench::globeScene);
}
void BM_GlobeFrame(benchmark::State& s) {
    wholeFrame(s, bench::globeScene);
}

// The globe alone, without its cards and buttons: what the sphere costs.
void BM_GlobeSphereOnlyRender(benchmark::State& s) {
    renderOnly(
        s,
        [](engine::Engine& eng) {
            bench::globeScene(eng);
            for (auto* n : eng.findAll("UIRoot"))
                n->setActive(false);
            for (const char* c :
                 {"Tyrannosaurus", "Triceratops", "Stegosaurus", "Brachiosaurus", "Velociraptor",
                  "Ankylosaurus", "Diplodocus", "Mamenchisaurus", "Spinosaurus", "Sinosauropteryx"})
                eng.findAll(c)[0]->setActive(false);
        },
        "GlobeSphereOnly");
}

// Two camera pictures in turn, each drawn as a new one.
std::shared_ptr<const engine::Picture> cameraPicture(int shade) {
    auto p = std::make_shared<engine::Picture>(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            p->set(x, y,
                   {static_cast<std::uint8_t>((x + shade) & 255),
                    static_cast<std::uint8_t>((y * 2 + shade) & 255),
                    static_cast<std::uint8_t>((x ^ y) & 255), 255});
    return p;
}

void cameraGlobe(benchmark::State& state, bool globeOnly) {
    engine::Engine eng;
    bench::services(eng);
    engine::CameraBackdrop& backdrop = bench::cameraGlobeScene(eng);
    engine::Node& earth = *eng.findAll("Earth")[0];
    if (globeOnly) {
        for (std::size_t i = 1; i < earth.childCount(); ++i)
            earth.child(i).setActive(false);
        eng.findAll("UIRoot")[0]->setActive(false);
    }
    const std::shared_ptr<const engine::Picture> pictures[] = {cameraPicture(0), cameraPicture(60)};
    eng.step();
    auto renderer = engine::Renderer::offscreen(eng);
    renderer->draw();
    std::size_t triangles = 0, occluded = 0, frames = 0;
    float turn = 0;
    for (auto _ : state) {
        backdrop.setPicture(pictures[frames % 2]);
        turn += 0.7f;
        earth.transform().setLocalEulerAngles({10, turn, 0});
        renderer->draw();
        triangles += renderer->stats().triangles;
        occluded += renderer->stats().occluded;
        ++frames;
    }
    if (const char* dir = std::getenv("GLOBELENS_SHOT_DIR"))
        engine::savePng(
            renderer->readFrame(),
            std::string(dir) + (globeOnly ? "/CameraGlobeOnly.png" : "/CameraGlobe.png"));
    state.counters["triangles"] = static_cast<double>(triangles) / std::max<std::size_t>(frames, 1);
    state.counters["occluded"] = static_cast<double>(occluded) / std::max<std::size_t>(frames, 1);
}

void BM_CameraGlobeRender(benchmark::State& s) {
    cameraGlobe(s, false);
}
// The see-through globe over the picture alone, without cards and buttons.
void BM_CameraGlobeOnlyRender(benchmark::State& s) {
    cameraGlobe(s, true);
}

#define FRAME_BENCH(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true)
FRAME_BENCH(BM_BackdropRender);
FRAME_BENCH(BM_UiPlaneRender);
FRAME_BENCH(BM_UiPlaneLogic)->Unit(benchmark::kMicrosecond);
FRAME_BENCH(BM_UiPlaneFrame);
FRAME_BENCH(BM_GlobeRender);
FRAME_BENCH(BM_GlobeSphereOnlyRender);
FRAME_BENCH(BM_GlobeLogic)->Unit(benchmark::kMicrosecond);
FRAME_BENCH(BM_GlobeFrame);
FRAME_BENCH(BM_CameraGlobeRender);
FRAME_BENCH(BM_CameraGlobeOnlyRender);

}  // namespace
