#include "tracker/TrackabilityRating.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace tracker {
namespace {

constexpr int kColumns = 8;
constexpr int kRows = 6;
// Features this close in descriptor space are easily confused with each other.
constexpr int kConfusableDistance = 40;

int hamming(const std::uint8_t* a, const std::uint8_t* b) {
    int d = 0;
    for (int i = 0; i < kDescriptorBytes; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        d += std::popcount(x ^ y);
    }
    return d;
}

}  // namespace

TrackabilityRating rateTarget(const TargetData& target) {
    TrackabilityRating rating;
    // The kept features are those that simulated camera views found again and again; a
    // picture that yields few of them, or only in one corner, tracks badly.
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < target.features.size(); ++i) {
        kept.push_back(i);
    }
    rating.featureCount = static_cast<int>(kept.size());
    if (kept.empty() || target.pictureWidth <= 0 || target.pictureHeight <= 0) {
        rating.warnings.push_back("no features: the picture is too plain to track");
        return rating;
    }

    int cells[kColumns * kRows] = {};
    for (std::size_t i : kept) {
        const FeaturePoint& f = target.features[i];
        const int cx =
            std::clamp(static_cast<int>(f.x * kColumns / target.pictureWidth), 0, kColumns - 1);
        const int cy =
            std::clamp(static_cast<int>(f.y * kRows / target.pictureHeight), 0, kRows - 1);
        ++cells[cy * kColumns + cx];
    }
    int covered = 0;
    for (int c : cells) {
        covered += c >= 2 ? 1 : 0;
    }
    rating.spread = double(covered) / (kColumns * kRows);

    const double radius = 0.05 * std::max(target.pictureWidth, target.pictureHeight);
    int unique = 0;
    for (std::size_t a : kept) {
        bool confusable = false;
        for (std::size_t b : kept) {
            const FeaturePoint& fa = target.features[a];
            const FeaturePoint& fb = target.features[b];
            if (a == b || std::hypot(fa.x - fb.x, fa.y - fb.y) < radius) {
                continue;
            }
            if (hamming(target.descriptor(a), target.descriptor(b)) < kConfusableDistance) {
                confusable = true;
                break;
            }
        }
        unique += confusable ? 0 : 1;
    }
    rating.uniqueness = double(unique) / kept.size();

    const double countScore = std::min(1.0, rating.featureCount / 500.0);
    const double score = 0.35 * countScore + 0.4 * rating.spread + 0.25 * rating.uniqueness;
    rating.stars = std::clamp(static_cast<int>(std::floor(score * 5.0 + 0.25)), 0, 5);
    if (rating.featureCount < 100) {
        rating.stars = std::min(rating.stars, 1);
        rating.warnings.push_back("few features (" + std::to_string(rating.featureCount) +
                                  "): add texture, text or sharp detail");
    } else if (rating.featureCount < 250) {
        rating.warnings.push_back("rather few features (" + std::to_string(rating.featureCount) +
                                  ")");
    }
    if (rating.spread < 0.35) {
        rating.stars = std::min(rating.stars, 2);
        rating.warnings.push_back("features bunch in a small part of the picture");
    } else if (rating.spread < 0.6) {
        rating.warnings.push_back("parts of the picture have no features");
    }
    if (rating.uniqueness < 0.6) {
        rating.stars = std::min(rating.stars, 3);
        rating.warnings.push_back("repetitive pattern: many features look alike");
    }
    return rating;
}

}  // namespace tracker
