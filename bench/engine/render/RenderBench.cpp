// Frames at 1280 x 720 drawn off-screen by SDL's software renderer, on one core.
//   *Render: drawing one frame of the scene (UI layout, textures cached)
//   *Logic:  one engine frame without drawing (systems, components, UI events)
//   *Frame:  both, as a headless front end runs them
#include <benchmark/benchmark.h>

#include <cstdlib>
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

}  // namespace
