#include "DescriptorIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace tracker {
namespace {

// Beyond this a descriptor is neither a match nor a useful second for the ratio test.
constexpr int kMaxUsefulDistance = 80;

}  // namespace

DescriptorIndex::DescriptorIndex() {
    // Fixed seed: the same dataset always gives the same index and the same matches.
    std::mt19937 random(0x61756F72u);
    std::array<std::uint16_t, 256> all{};
    for (int i = 0; i < 256; ++i) {
        all[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    }
    for (auto& table : bits_) {
        std::shuffle(all.begin(), all.end(), random);
        std::copy_n(all.begin(), kKeyBits, table.begin());
    }
}

std::uint32_t DescriptorIndex::key(const Descriptor& d, int table) const {
    std::uint32_t k = 0;
    const auto& bits = bits_[static_cast<std::size_t>(table)];
    for (int j = 0; j < kKeyBits; ++j) {
        const int bit = bits[static_cast<std::size_t>(j)];
        k |= static_cast<std::uint32_t>((d[static_cast<std::size_t>(bit >> 6)] >> (bit & 63)) & 1u)
             << j;
    }
    return k;
}

void DescriptorIndex::add(std::uint32_t slot, const TargetData& target) {
    if (samePlaceRadius2_.size() <= slot) {
        samePlaceRadius2_.resize(slot + 1, 0.0f);
    }
    const float radius =
        0.03f * static_cast<float>(std::max(target.pictureWidth, target.pictureHeight));
    samePlaceRadius2_[slot] = radius * radius;
    for (std::size_t i = 0; i < target.features.size(); ++i) {
        Descriptor d;
        std::memcpy(d.data(), target.descriptor(i), kDescriptorBytes);
        descriptors_.push_back(d);
        entries_.push_back(
            {slot, static_cast<std::uint32_t>(i), target.features[i].x, target.features[i].y});
    }
}

void DescriptorIndex::build() {
    const std::size_t bucketCount = std::size_t{1} << kKeyBits;
    // Key bits are drawn from the bits that split the data most evenly: ORB bits are far from
    // balanced, and a biased key bit crowds the buckets.
    if (!entries_.empty()) {
        std::array<double, 256> balance{};
        for (const Descriptor& d : descriptors_) {
            for (int bit = 0; bit < 256; ++bit) {
                balance[static_cast<std::size_t>(bit)] +=
                    static_cast<double>((d[static_cast<std::size_t>(bit >> 6)] >> (bit & 63)) & 1u);
            }
        }
        std::vector<std::uint16_t> order(256);
        for (int i = 0; i < 256; ++i) {
            order[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
            balance[static_cast<std::size_t>(i)] = std::abs(
                balance[static_cast<std::size_t>(i)] / static_cast<double>(descriptors_.size()) -
                0.5);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint16_t a, std::uint16_t b) { return balance[a] < balance[b]; });
        order.resize(kTables * kKeyBits * 2);
        std::mt19937 random(0x61756F72u);
        for (auto& table : bits_) {
            std::shuffle(order.begin(), order.end(), random);
            std::copy_n(order.begin(), kKeyBits, table.begin());
        }
    }
    for (int t = 0; t < kTables; ++t) {
        std::vector<std::uint32_t> keys(entries_.size());
        auto& offsets = offsets_[static_cast<std::size_t>(t)];
        offsets.assign(bucketCount + 1, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            keys[i] = key(descriptors_[i], t);
            ++offsets[keys[i] + 1];
        }
        for (std::size_t b = 0; b < bucketCount; ++b) {
            offsets[b + 1] += offsets[b];
        }
        auto& records = records_[static_cast<std::size_t>(t)];
        records.assign(entries_.size(), Record{});
        std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            records[fill[keys[i]]++] = {descriptors_[i], entries_[i].slot,
                                        static_cast<std::uint32_t>(i)};
        }
    }
}

void DescriptorIndex::clear() {
    descriptors_.clear();
    entries_.clear();
    samePlaceRadius2_.clear();
    for (auto& o : offsets_) {
        o.clear();
    }
    for (auto& r : records_) {
        r.clear();
    }
}

void DescriptorIndex::findKeys(const Descriptor& d, Keys& keys) const {
    for (int t = 0; t < kTables; ++t) {
        keys[static_cast<std::size_t>(t)] = key(d, t);
        // The key's bucket and its one-bit neighbours lie all over the table.
        const std::uint32_t* offsets = offsets_[static_cast<std::size_t>(t)].data();
        const std::uint32_t k = keys[static_cast<std::size_t>(t)];
        __builtin_prefetch(offsets + k);
        for (int bit = 0; bit < kKeyBits; ++bit) {
            __builtin_prefetch(offsets + (k ^ (1u << bit)));
        }
    }
}

void DescriptorIndex::findBuckets(const Keys& keys, Probes& probes) const {
    int p = 0;
    for (int t = 0; t < kTables; ++t) {
        const std::uint32_t k = keys[static_cast<std::size_t>(t)];
        const std::uint32_t* offsets = offsets_[static_cast<std::size_t>(t)].data();
        const Record* records = records_[static_cast<std::size_t>(t)].data();
        for (int probe = -1; probe < kKeyBits; ++probe, ++p) {
            const std::uint32_t pk = probe < 0 ? k : k ^ (1u << probe);
            const std::uint32_t first = offsets[pk], last = offsets[pk + 1];
            probes.first[static_cast<std::size_t>(p)] = first;
            probes.last[static_cast<std::size_t>(p)] = last;
            if (first < last) {
                __builtin_prefetch(records + first);
            }
        }
    }
}

void DescriptorIndex::match(const cv::Mat& queries, const std::vector<std::uint8_t>& slotEnabled,
                            std::vector<Match>& out) const {
    out.assign(static_cast<std::size_t>(queries.rows), Match{});
    if (entries_.empty() || queries.cols != kDescriptorBytes || queries.type() != CV_8U) {
        return;
    }
    auto descriptorOf = [&](int q) {
        Descriptor d;
        std::memcpy(d.data(), queries.ptr<std::uint8_t>(q), kDescriptorBytes);
        return d;
    };
    // The index is far larger than the cache and every probe lands somewhere else in it, so
    // probing runs ahead of comparing: the keys of the query after next are made and their
    // buckets' bounds fetched, and the next query's buckets are looked up and their first
    // records fetched, while this query's candidates are compared.
    Keys keys[2];
    Probes probes[2];
    const int rows = queries.rows;
    if (rows > 0) {
        findKeys(descriptorOf(0), keys[0]);
        findBuckets(keys[0], probes[0]);
    }
    if (rows > 1) {
        findKeys(descriptorOf(1), keys[1]);
    }
    // Kept by the thread from call to call: it grows to a few thousand candidates once instead
    // of at every call.
    thread_local std::vector<std::pair<int, std::uint32_t>> near;
    for (int q = 0; q < rows; ++q) {
        const Probes& now = probes[q & 1];
        if (q + 1 < rows) {
            findBuckets(keys[(q + 1) & 1], probes[(q + 1) & 1]);
        }
        if (q + 2 < rows) {
            findKeys(descriptorOf(q + 2), keys[q & 1]);
        }
        const Descriptor d = descriptorOf(q);
        near.clear();
        int best = 256;
        std::uint32_t bestEntry = Match::kNone;
        for (int p = 0; p < kProbes; ++p) {
            const Record* records = records_[static_cast<std::size_t>(p / (kKeyBits + 1))].data();
            for (std::uint32_t i = now.first[static_cast<std::size_t>(p)];
                 i < now.last[static_cast<std::size_t>(p)]; ++i) {
                const Record& r = records[i];
                if (r.slot >= slotEnabled.size() || slotEnabled[r.slot] == 0) {
                    continue;
                }
                // An entry found through several tables is seen several times; that only
                // repeats its distance, which changes neither the best nor the second.
                const int distance = hammingDistance(d, r.descriptor);
                if (distance > kMaxUsefulDistance) {
                    continue;
                }
                near.emplace_back(distance, r.entry);
                if (distance < best) {
                    best = distance;
                    bestEntry = r.entry;
                }
            }
        }
        if (bestEntry == Match::kNone) {
            continue;
        }
        const Entry& b = entries_[bestEntry];
        int second = 256;
        for (const auto& [distance, e] : near) {
            if (distance >= second || e == bestEntry) {
                continue;
            }
            const Entry& c = entries_[e];
            if (c.slot == b.slot) {
                const float dx = c.x - b.x, dy = c.y - b.y;
                if (dx * dx + dy * dy <= samePlaceRadius2_[b.slot]) {
                    continue;
                }
            }
            second = distance;
        }
        out[static_cast<std::size_t>(q)] = Match{bestEntry, best, second};
    }
}

}  // namespace tracker
