// Cost of one durable settings write, which happens on the main thread when a setting changes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Preferences.h"
#include "testsupport/TempDir.h"

namespace {

// One durable settings write (temp file, fsync, rename, folder fsync) on the temp folder's disk.
void preferenceWrite(benchmark::State& state) {
    const testsupport::TempDir folder;
    engine::Preferences preferences(folder.path());
    std::int32_t value = 0;
    for (auto _ : state)
        preferences.setInt("Question", ++value);
}
BENCHMARK(preferenceWrite)->Name("Preferences/DurableWrite")->Unit(benchmark::kMicrosecond);

}  // namespace
