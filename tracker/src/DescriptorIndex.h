#pragma once

#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "PackedDescriptor.h"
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
    using Descriptor = PackedDescriptor;

    std::uint32_t key(const Descriptor& d, int table) const;

    std::vector<Descriptor> descriptors_;
    std::vector<Entry> entries_;
    // Squared distance in picture pixels under which two features count as one place.
    std::vector<float> samePlaceRadius2_;
    std::array<std::array<std::uint16_t, kKeyBits>, kTables> bits_{};
    std::array<std::vector<std::uint32_t>, kTables> offsets_;
    // Per table, copies of the entries in bucket order with what a probe reads of them in one
    // record, so that a probe costs one memory fetch per candidate rather than three.
    struct Record {
        Descriptor descriptor;
        std::uint32_t slot;
        std::uint32_t entry;
    };
    std::array<std::vector<Record>, kTables> records_;

    // A query's probed buckets: per table its key and its one-bit neighbours.
    static constexpr int kProbes = kTables * (kKeyBits + 1);
    struct Probes {
        std::array<std::uint32_t, kProbes> first;
        std::array<std::uint32_t, kProbes> last;
    };
    using Keys = std::array<std::uint32_t, kTables>;
    void findKeys(const Descriptor& d, Keys& keys) const;
    void findBuckets(const Keys& keys, Probes& probes) const;
};

}  // namespace tracker
