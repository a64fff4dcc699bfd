// The dataset pair: the input is an XML file and a DAT file (split at the first NUL byte);
// loading either succeeds or fails with a log line, never reads outside the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzFolder.h"
#include "tracker/Dataset.h"
#include "tracker/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        tracker::setLogCallback([](tracker::LogLevel, std::string_view) {});
        return fuzz::scratchFolder("dataset");
    }();
    const auto* end = data + size;
    const auto* split = std::find(data, end, std::uint8_t{0});
    std::ofstream(folder / "Fuzz.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), split - data);
    const auto* dat = split == end ? end : split + 1;
    std::ofstream(folder / "Fuzz.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(dat), end - dat);
    (void)tracker::Dataset::load(folder / "Fuzz.xml");
    return 0;
}
