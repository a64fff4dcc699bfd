#pragma once

#include <cstdint>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <vector>

#include "DescriptorIndex.h"
#include "FrameFeatures.h"
#include "Thumbnail.h"
#include "tracker/Dataset.h"

namespace tracker {

struct Detection {
    std::uint32_t slot = 0;
    cv::Matx33d pictureToFrame;
    int matches = 0;
    int inliers = 0;
    double correlation = 0.0;
    // The fit's inlier matches: picture pixels and the frame pixels they were seen at.
    std::vector<cv::Point2f> pictureInliers;
    std::vector<cv::Point2f> frameInliers;
};

// Finds targets in one frame: matches frame features against all armed targets, fits a
// homography per promising target and checks the result against the target's thumbnail.
class Detector {
  public:
    struct Thresholds {
        // Loose ratio test: the homography fit and the thumbnail check weed out the rest.
        float ratio = 0.9f;
        int maxDistance = 64;
        int minMatches = 8;
        int minInliers = 10;
        double ransacPixels = 5.0;
        // The thumbnail check: a fit with many inliers is already strong evidence and needs
        // less agreement in appearance (a curved target never lines up everywhere).
        double minCorrelation = 0.5;
        double minCorrelationStrong = 0.2;
        int strongInliers = 25;

        double requiredCorrelation(int inliers) const {
            return inliers >= strongInliers ? minCorrelationStrong : minCorrelation;
        }
        int maxCandidates = 5;
        // A near miss: a fit with this many inliers and a sensible outline, or with the
        // second many and any outline (a steep or curved target's few matches often give a
        // wild one). Random matches make fits of 6 inliers in about a fifth of frames.
        int nearMissInliers = 5;
        int nearMissAnyOutline = 6;
        // A fit with this many inliers whose thumbnail check fails is checked again after
        // lining the thumbnail up with the frame, moving its corners by at most this share
        // of the outline's size.
        int alignInliers = 12;
        double alignShift = 0.3;
    };

    explicit Detector(int frameFeatures);

    // Targets in slot order; the pointers must outlive the next setTargets().
    void setTargets(std::vector<const TargetData*> targets);
    std::size_t targetCount() const { return targets_.size(); }
    const TargetData& target(std::uint32_t slot) const { return *targets_[slot]; }
    std::uint32_t slotOf(std::uint32_t entry) const { return index_.entry(entry).slot; }

    void extract(const cv::Mat& grey, FrameFeatures& out) const;

    // One match per feature row; `enabled[slot]` 0 leaves a target out.
    void match(const FrameFeatures& features, const std::vector<std::uint8_t>& enabled,
               std::vector<DescriptorIndex::Match>& out) const;

    struct Search {
        // Targets that got as far as a homography fit.
        int candidates = 0;
        // Targets with enough matches to be considered, most matches first.
        std::vector<std::uint32_t> ranked;
        // A fit had a fair number of inliers: when nothing was found, a sign that a target
        // may be in view that the frame's features do not show well (seen steeply, say).
        bool nearMiss = false;
    };

    // Targets among `matches` (one per keypoint). `pyramid` yields the frame at halving
    // sizes; it is only asked for when a candidate needs checking.
    std::vector<Detection> detect(const std::vector<cv::KeyPoint>& keypoints,
                                  const std::vector<DescriptorIndex::Match>& matches,
                                  cv::Size frameSize,
                                  const std::function<const std::vector<cv::Mat>&()>& pyramid,
                                  int maxDetections, Search* search = nullptr) const;

    // The thumbnail check of a fit with `inliers` inliers whose plain correlation was
    // `correlation`: the fit as it is when that suffices, else (with enough inliers) the fit
    // lined up with the frame when that passes; nothing when it fails. A detection passes it
    // on its own frame, and a new target again on the frame that confirms it.
    std::optional<AlignedThumbnail> checkThumbnail(const std::vector<cv::Mat>& pyramid,
                                                   const cv::Matx33d& pictureToFrame,
                                                   double correlation, int inliers,
                                                   const TargetData& target) const;

    const Thresholds& thresholds() const { return thresholds_; }

  private:
    Thresholds thresholds_;
    FrameFeatureExtractor extractor_;
    std::vector<const TargetData*> targets_;
    DescriptorIndex index_;
};

}  // namespace tracker
