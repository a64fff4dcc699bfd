#pragma once

#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "tracker/Dataset.h"

namespace tracker {

// Approximate nearest-neighbour search over the binary descriptors of many targets:
// locality-sensitive hashing on sampled descriptor bits, probing each key and its one-bit
// neighbours, with exact Hamming distances for the candidates found.
class DescriptorIndex {
  public:
    struct Entry {
        std::uint32_t slot;
        std::uint32_t feature;
        float x;
        float y;
    };
    struct Match {
        static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
        std::uint32_t entry = kNone;
        int distance = 256;
        // Nearest descriptor that belongs to another place (another target, or far enough
        // away on the same one); for the ratio test.
        int secondDistance = 256;
    };

    DescriptorIndex();

    // Adds every feature of `target` under `slot`; call build() after the last one.
    void add(std::uint32_t slot, const TargetData& target);
    void build();
    void clear();
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const Entry& entry(std::uint32_t i) const { return entries_[i]; }

    // One Match per row of `queries` (CV_8U, kDescriptorBytes columns). Entries of slots
    // whose `slotEnabled` flag is 0 are skipped.
    void match(const cv::Mat& queries, const std::vector<std::uint8_t>& slotEnabled,
               std::vector<Match>& out) const;

  private:
    static constexpr int kTables = 6;
    static constexpr int kKeyBits = 15;
    using Descriptor = std::array<std::uint64_t, 4>;

    std::uint32_t key(const Descriptor& d, int table) const;

    std::vector<Descriptor> descriptors_;
    std::vector<Entry> entries_;
    // Squared distance in picture pixels under which two features count as one place.
    std::vector<float> samePlaceRadius2_;
    std::array<std::array<std::uint16_t, kKeyBits>, kTables> bits_{};
    std::array<std::vector<std::uint32_t>, kTables> offsets_;
    // Per table, entries and copies of their descriptors in bucket order, so that a probe
    // reads memory front to back instead of jumping around the whole index.
    std::array<std::vector<std::uint32_t>, kTables> buckets_;
    std::array<std::vector<Descriptor>, kTables> bucketDescriptors_;
    std::array<std::vector<std::uint32_t>, kTables> bucketSlots_;
};

}  // namespace tracker
