/*
 * Recognises known pictures in a frame from matched features. setTargets() fills the index that
 * match() searches, and a target's slot is its position in that list. detect() takes the keypoints
 * together with the matches, groups them by slot, fits a homography to the most promising targets
 * and lets checkThumbnail() accept or refuse each fit that has enough inliers and a plausible
 * outline.
 */
#include "Detector.h"

#include <algorithm>
#include <opencv2/calib3d.hpp>

#include "QuadCheck.h"
#include "Thumbnail.h"

namespace tracker {

Detector::Detector(int frameFeatures) : extractor_(frameFeatures) {}

// Index entries carry slot numbers, so the list and the index must be replaced together. The index
// is usable only after build(), which comes after the last add(). The pointers are dereferenced
// here, so none may be null.
void Detector::setTargets(std::vector<const TargetData*> targets) {
    targets_ = std::move(targets);
    index_.clear();
    for (std::size_t slot = 0; slot < targets_.size(); ++slot) {
        index_.add(static_cast<std::uint32_t>(slot), *targets_[slot]);
    }
    index_.build();
}

void Detector::extract(const cv::Mat& grey, FrameFeatures& out) const {
    extractor_.extract(grey, out);
}

void Detector::match(const FrameFeatures& features, const std::vector<std::uint8_t>& enabled,
                     std::vector<DescriptorIndex::Match>& out) const {
    index_.match(features.descriptors, enabled, out);
}

std::vector<Detection> Detector::detect(const std::vector<cv::KeyPoint>& keypoints,
                                        const std::vector<DescriptorIndex::Match>& matches,
                                        cv::Size frameSize,
                                        const std::function<const std::vector<cv::Mat>&()>& pyramid,
                                        int maxDetections, Search* search) const {
    std::vector<Detection> found;
    Search local;
    Search& out = search != nullptr ? *search : local;
    // Reset before the early return, so a caller that reuses its Search never sees results from
    // the previous frame.
    out = Search{};
    if (targets_.empty() || keypoints.empty() || maxDetections <= 0) {
        return found;
    }

    // Good matches grouped by target: (frame keypoint, index entry).
    struct Pair {
        int distance;
        int query;
        std::uint32_t entry;
    };
    std::vector<std::vector<Pair>> perSlot(targets_.size());
    for (std::size_t q = 0; q < matches.size(); ++q) {
        // The position q also selects the keypoint later, so matches must run parallel to
        // keypoints. Ratio example: distance 40 with second distance 44 is dropped, since 0.9 * 44
        // is 39.6, but with 45 it is kept. Without a second the default of 256 lets any distance
        // up to the limit of 64 pass.
        const auto& m = matches[q];
        if (m.entry == DescriptorIndex::Match::kNone || m.distance > thresholds_.maxDistance ||
            m.distance >= thresholds_.ratio * m.secondDistance) {
            continue;
        }
        perSlot[index_.entry(m.entry).slot].push_back({m.distance, static_cast<int>(q), m.entry});
    }
    std::vector<std::uint32_t> order;
    for (std::uint32_t s = 0; s < perSlot.size(); ++s) {
        if (static_cast<int>(perSlot[s].size()) >= thresholds_.minMatches) {
            order.push_back(s);
        }
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return perSlot[a].size() > perSlot[b].size();
    });
    // Copied before the cut to maxCandidates, so it also lists targets that are not tried in this
    // call.
    out.ranked = order;
    if (static_cast<int>(order.size()) > thresholds_.maxCandidates) {
        order.resize(static_cast<std::size_t>(thresholds_.maxCandidates));
    }

    for (std::uint32_t slot : order) {
        if (static_cast<int>(found.size()) >= maxDetections) {
            break;
        }
        ++out.candidates;
        auto& pairs = perSlot[slot];
        // Best matches first: the PROSAC-style sampler of RHO tries them first, so a true
        // target converges in a few dozen iterations and a false one costs little.
        std::sort(pairs.begin(), pairs.end(),
                  [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
        // Point i of both lists comes from the same pair; the fit and its inlier mask rely on that
        // order.
        std::vector<cv::Point2f> source, destination;
        source.reserve(pairs.size());
        destination.reserve(pairs.size());
        for (const Pair& p : pairs) {
            const auto& entry = index_.entry(p.entry);
            source.emplace_back(entry.x, entry.y);
            destination.push_back(keypoints[static_cast<std::size_t>(p.query)].pt);
        }
        std::vector<std::uint8_t> inlierMask;
        // The direction is picture pixels to frame pixels, so ransacPixels is an error measured in
        // the frame. A homography needs four pairs, which minMatches already guarantees. No model
        // gives an empty matrix.
        const cv::Mat h = cv::findHomography(source, destination, cv::RHO, thresholds_.ransacPixels,
                                             inlierMask, 2000, 0.995);
        if (h.empty()) {
            continue;
        }
        const int inliers = cv::countNonZero(inlierMask);
        const TargetData& target = *targets_[slot];
        const cv::Matx33d homography(h);
        const auto corners = projectCorners(homography, target.pictureWidth, target.pictureHeight);
        const bool plausible = corners && plausibleQuad(*corners, frameSize);
        // Whether this fit is turned down below or not: nothing found is what makes it count.
        out.nearMiss = out.nearMiss || inliers >= thresholds_.nearMissAnyOutline ||
                       (plausible && inliers >= thresholds_.nearMissInliers);
        // A plausible fit with 7 inliers stops here, though it has already set nearMiss above.
        if (inliers < thresholds_.minInliers || !plausible) {
            continue;
        }
        // The first use of pyramid(), so a frame whose fits all fail earlier does not ask for it.
        // It is called twice per candidate, so the callback should keep its result.
        const auto checked =
            checkThumbnail(pyramid(), homography,
                           thumbnailCorrelation(pyramid(), homography, target.pictureWidth,
                                                target.pictureHeight, target.thumbnail),
                           inliers, target);
        if (!checked) {
            continue;
        }
        Detection d;
        d.slot = slot;
        // This may be the homography shifted by the alignment, while the inliers below are still
        // those of the original fit.
        d.pictureToFrame = checked->pictureToFrame;
        d.matches = static_cast<int>(pairs.size());
        d.inliers = inliers;
        d.correlation = checked->correlation;
        for (std::size_t i = 0; i < inlierMask.size(); ++i) {
            if (inlierMask[i]) {
                d.pictureInliers.push_back(source[i]);
                d.frameInliers.push_back(destination[i]);
            }
        }
        found.push_back(std::move(d));
    }
    return found;
}

std::optional<AlignedThumbnail> Detector::checkThumbnail(const std::vector<cv::Mat>& pyramid,
                                                         const cv::Matx33d& pictureToFrame,
                                                         double correlation, int inliers,
                                                         const TargetData& target) const {
    // With 30 inliers a correlation of 0.2 is enough; with 15 it takes 0.5. At correlation 0.4,
    // then, 30 inliers pass at once, 15 go on to the alignment, and 11 fail because alignInliers
    // is 12.
    const double required = thresholds_.requiredCorrelation(inliers);
    if (correlation >= required) {
        return AlignedThumbnail{pictureToFrame, correlation};
    }
    // Below -0.5: too little of the target in the frame to judge.
    if (correlation < -0.5 || inliers < thresholds_.alignInliers) {
        return std::nullopt;
    }
    auto aligned = alignThumbnail(pyramid, pictureToFrame, target.pictureWidth,
                                  target.pictureHeight, target.thumbnail, thresholds_.alignShift);
    // Alignment does not lower the bar: the shifted fit must reach the same correlation the plain
    // one missed.
    if (!aligned || aligned->correlation < required) {
        return std::nullopt;
    }
    return aligned;
}

}  // namespace tracker
