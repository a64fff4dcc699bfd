#include "RuntimeLimits.h"

#include <string>
#include <string_view>

#include "engine/Json.h"
#include "engine/Resources.h"

namespace globelens {

namespace {

// A whole number within [low, high], or `fallback` when the member is absent.
std::int64_t bounded(const engine::JsonObject& root, std::string_view key, std::int64_t fallback,
                     std::int64_t low, std::int64_t high) {
    if (!root.find(key))
        return fallback;
    const std::int64_t value = engine::requireInteger(root, key);
    if (value < low || value > high)
        root.require(key).fail("is " + std::to_string(value) + ", expected " + std::to_string(low) +
                               " to " + std::to_string(high));
    return value;
}

}  // namespace

RuntimeLimits RuntimeLimits::read(const engine::Resources& resources) {
    RuntimeLimits limits;
    const auto document = resources.json("File/Json/Settings");
    if (!document)
        return limits;
    const auto root = document->rootObject();
    limits.maxPictureSide =
        static_cast<int>(bounded(root, "MaxPictureSide", limits.maxPictureSide, 1, 65535));
    limits.downloadTimeout = std::chrono::seconds(
        bounded(root, "DownloadTimeoutSeconds", limits.downloadTimeout.count(), 1, 86400));
    limits.lowSpeedBytes =
        static_cast<long>(bounded(root, "DownloadLowSpeedBytes", limits.lowSpeedBytes, 0, 1 << 30));
    limits.lowSpeedTime = std::chrono::seconds(
        bounded(root, "DownloadLowSpeedSeconds", limits.lowSpeedTime.count(), 1, 3600));
    return limits;
}

}  // namespace globelens
