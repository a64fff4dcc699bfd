#pragma once

#include <cstdint>
#include <vector>

#include "tracker/Dataset.h"

namespace tracker {

inline constexpr std::uint8_t kDatMagic[4] = {'G', 'L', 'D', 'T'};
inline constexpr std::uint32_t kDatVersion = 1;
inline constexpr std::size_t kDatHeaderBytes = 24;

// Limits that keep a damaged file from asking for absurd allocations.
inline constexpr std::uint32_t kMaxTargets = 4096;
inline constexpr std::uint32_t kMaxFeaturesPerTarget = 100000;
inline constexpr int kMaxThumbnailSide = 512;
inline constexpr int kMaxPictureSide = 65535;
inline constexpr std::size_t kMaxNameBytes = 255;

std::vector<std::uint8_t> encodeDat(const std::vector<TargetData>& targets);

// Throws FormatError naming the first problem found.
std::vector<TargetData> decodeDat(const std::vector<std::uint8_t>& bytes);

// Empty when the target is consistent; otherwise what is wrong with it.
std::string checkTarget(const TargetData& target);

}  // namespace tracker
