// Cost of one durable settings write, which happens on the main thread when a setting changes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Preferences.h"

namespace {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "globelens-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// One durable settings write (temp file, fsync, rename, folder fsync) on the temp folder's disk.
void preferenceWrite(benchmark::State& state) {
    const TempFolder folder;
    engine::Preferences preferences(folder.path());
    std::int32_t value = 0;
    for (auto _ : state)
        preferences.setInt("Question", ++value);
}
BENCHMARK(preferenceWrite)->Name("Preferences/DurableWrite")->Unit(benchmark::kMicrosecond);

}  // namespace
