// A text widget's preferred sizes, as layout asks for them, at 1280 x 720 with the app's fonts:
//   TextPreferred*:        asked again with nothing changed (the common case in layout)
//   TextPreferredHeightNewText: the text changes before each ask, so each is measured
//   MeasurerPreferred*:    the font measurer itself, the cost of every ask without keeping
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchScenes.h"

namespace {

// A topic's introduction at the show page's size and width.
const char* const kIntroduction =
    "埃菲尔铁塔矗立在法国巴黎，是为1889年的世界博览会建造的，以负责建造它的工程师"
    "埃菲尔的名字命名。It stood 300 metres tall, the tallest building of its day.";

struct TextBench {
    engine::Engine eng;
    engine::ui::Text* text = nullptr;

    TextBench() {
        bench::services(eng);
        engine::Node& root = bench::canvas(eng);
        engine::Node& n = bench::rect(root, "NarrateText", {0.5f, 0.5f}, {0, 0}, {356, 40});
        text = &n.addComponent<engine::ui::Text>();
        text->setFontSize(27);
        text->setText(kIntroduction);
        eng.step();
    }
};

void BM_TextPreferredHeight(benchmark::State& state) {
    TextBench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.text->preferredHeight());
}
BENCHMARK(BM_TextPreferredHeight);

void BM_TextPreferredWidth(benchmark::State& state) {
    TextBench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.text->preferredWidth());
}
BENCHMARK(BM_TextPreferredWidth);

void BM_TextPreferredHeightNewText(benchmark::State& state) {
    TextBench b;
    const std::string texts[2] = {kIntroduction, std::string(kIntroduction) + "。"};
    int i = 0;
    for (auto _ : state) {
        b.text->setText(texts[i ^= 1]);
        benchmark::DoNotOptimize(b.text->preferredHeight());
    }
}
BENCHMARK(BM_TextPreferredHeightNewText);

void BM_MeasurerPreferredHeight(benchmark::State& state) {
    TextBench b;
    const auto& measurer = b.eng.service<engine::ui::TextMeasurer>();
    const float k = b.text->pixelsPerUnit();
    for (auto _ : state)
        benchmark::DoNotOptimize(measurer.preferredHeight(kIntroduction, 27, 356, k));
}
BENCHMARK(BM_MeasurerPreferredHeight);

void BM_MeasurerPreferredWidth(benchmark::State& state) {
    TextBench b;
    const auto& measurer = b.eng.service<engine::ui::TextMeasurer>();
    for (auto _ : state)
        benchmark::DoNotOptimize(measurer.preferredWidth(kIntroduction, 27));
}
BENCHMARK(BM_MeasurerPreferredWidth);

}  // namespace
