// The DAT codec: any bytes decode into consistent targets that encode back to the same bytes,
// or throw FormatError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ByteStream.h"
#include "DatCodec.h"
#include "tracker/Dataset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::vector<tracker::TargetData> targets;
    try {
        targets = tracker::decodeDat(bytes);
    } catch (const tracker::FormatError&) {
        return 0;
    }
    for (const auto& target : targets)
        if (!tracker::checkTarget(target).empty())
            std::abort();
    if (tracker::encodeDat(targets) != bytes)
        std::abort();
    return 0;
}
