// What one engine frame of AR tracking costs on the main thread with the OpenCV back end: the
// camera's next picture (a synthetic 640x480 one here), the tracker, the copy handed to the
// display and the found/lost bookkeeping. The synthetic picture's own rendering is measured
// apart so it can be taken off. With the tracker on its worker thread only the hand-over stays
// on the main thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "TargetArt.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "tracker/DatasetBuilder.h"
#include "tracker/SyntheticCamera.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArDataset.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/opencv/OpenCvBackend.h"

namespace {

constexpr double kWidth = 0.08;

struct Scene {
    std::filesystem::path folder;
    tracker::Image picture;
};

// A dataset of two globe targets in a temporary folder, built once.
const Scene& scene() {
    static const Scene built = [] {
        Scene s;
        s.folder = std::filesystem::temp_directory_path() / "globelens-ar-frame-bench";
        std::filesystem::create_directories(s.folder);
        std::vector<tracker::TargetPicture> pictures;
        for (int n : {1, 15}) {
            tracker::GlobeArtOptions art;
            art.number = n;
            art.seed = static_cast<std::uint64_t>(n);
            pictures.push_back({std::to_string(n), tracker::drawGlobeRegion(art), kWidth});
        }
        s.picture = pictures[0].picture;
        tracker::buildDataset("Quorvane", pictures)->save(s.folder / "Quorvane.xml");
        return s;
    }();
    return built;
}

std::shared_ptr<tracker::SyntheticCamera> camera(bool targetInView) {
    tracker::SyntheticCameraOptions options;
    options.intrinsics = tracker::Intrinsics::fromFieldOfView(options.width, options.height, 60.0);
    auto cam = std::make_shared<tracker::SyntheticCamera>(options);
    // A busy room behind the globe, so the search has features to reject.
    cam->setBackground(
        tracker::drawClutter(tracker::ClutterKind::Shapes, 7, options.width, options.height));
    cam->addTarget(scene().picture, kWidth,
                   [targetInView](std::uint64_t frame) -> std::optional<tracker::Pose> {
                       if (!targetInView)
                           return std::nullopt;
                       const double sway = static_cast<double>(frame % 60) / 60.0 - 0.5;
                       return tracker::Pose::fromEulerDegrees(5.0 * sway, 20.0 * sway, 0.0,
                                                              {0.01 * sway, 0.0, 0.18});
                   });
    return cam;
}

void runFrames(benchmark::State& state, bool targetInView, bool onWorker = false) {
    engine::Engine eng;
    tracker::OpenCvBackendOptions options;
    options.trackOnWorker = onWorker;
    auto backend = std::make_shared<tracker::OpenCvBackend>(camera(targetInView), options);
    auto ar = std::make_shared<tracker::ArEngine>(backend);
    eng.addSystem(ar);
    eng.createNode("ARCamera").addComponent<tracker::ArCamera>();
    eng.step();
    auto& dataset = ar->objectTracker().createDataset();
    dataset.load((scene().folder / "Quorvane.xml").string());
    ar->objectTracker().activateDataset(dataset);
    tracker::ImageTarget* one = nullptr;
    for (auto* t : ar->imageTargets())
        if (t->trackableName() == "1")
            one = t;
    for (int i = 0; i < 30; ++i) {
        eng.step();
        backend->waitForWorker();
    }
    if (targetInView && !one->isFound()) {
        state.SkipWithError("the target was not found");
        return;
    }
    int foundFrames = 0;
    for (auto _ : state) {
        eng.step();
        foundFrames += one->isFound() ? 1 : 0;
    }
    state.counters["found_share"] =
        static_cast<double>(foundFrames) / static_cast<double>(state.iterations());
}

void BM_ArFrameFollowingATarget(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_ArFrameFollowingATarget)->Unit(benchmark::kMillisecond);

void BM_ArFrameSearchingAnEmptyView(benchmark::State& state) {
    runFrames(state, false);
}
BENCHMARK(BM_ArFrameSearchingAnEmptyView)->Unit(benchmark::kMillisecond);

// The engine's share with the tracker on its worker: what the main thread waits per frame while
// the worker searches (frames asked for while it is busy are skipped).
void BM_ArFrameSearchingOnWorker(benchmark::State& state) {
    runFrames(state, false, true);
}
BENCHMARK(BM_ArFrameSearchingOnWorker)->Unit(benchmark::kMillisecond);

void BM_SyntheticPictureOnly(benchmark::State& state) {
    auto cam = camera(true);
    std::uint64_t frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cam->render(frame++));
}
BENCHMARK(BM_SyntheticPictureOnly)->Unit(benchmark::kMillisecond);

}  // namespace
