#include "FeatureTraining.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <queue>
#include <random>
#include <unordered_map>

#include "FrameFeatures.h"
#include "PackedDescriptor.h"
#include "tracker/Pose.h"

namespace tracker {
namespace {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr int kViewFeatures = 800;
// Two observations are the same feature if this close on the picture (share of its width)...
constexpr double kSamePlace = 0.008;
// ...and their descriptors differ in at most this many bits.
constexpr int kSameDescriptor = 48;

using Descriptor = PackedDescriptor;

struct Observation {
    float x;
    float y;
    Descriptor descriptor;
    std::uint16_t view;
    std::uint8_t octave;
    // Seen from a steep angle; steep and gentle views each get their own share of features,
    // since features that survive steep views are rare and would lose a common count.
    bool steep;
};

constexpr double kSteepDegrees = 40.0;

// Picture pixels to view pixels for a camera with a 60 degree field of view that looks at
// the picture from `tilt` radians off its axis, rolled, with the picture about `width`
// pixels wide.
cv::Matx33d viewHomography(cv::Size picture, double tilt, double direction, double roll,
                           double width, cv::Point2d offset) {
    const double f = 0.5 * kViewWidth / std::tan(std::numbers::pi / 6.0);
    const double distance = f / width;  // the picture is one unit wide
    const Pose r =
        Pose::fromAxisAngle({0, 0, 1}, roll, {0, 0, 0}) *
        Pose::fromAxisAngle({std::cos(direction), std::sin(direction), 0}, tilt, {0, 0, 0});
    const auto& m = r.rotation;
    const cv::Matx33d k(f, 0, kViewWidth / 2.0 + offset.x, 0, f, kViewHeight / 2.0 + offset.y, 0, 0,
                        1);
    const cv::Matx33d rt(m[0], m[1], 0, m[3], m[4], 0, m[6], m[7], distance);
    const double s = 1.0 / picture.width;
    const cv::Matx33d toUnits(s, 0, -0.5, 0, s, -0.5 * picture.height * s, 0, 0, 1);
    return k * rt * toUnits;
}

}  // namespace

void learnFeatures(const cv::Mat& picture, TargetData& target, const TrainingOptions& options) {
    const FrameFeatureExtractor extractor(kViewFeatures);
    std::mt19937_64 random(options.seed);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    const double toTarget = double(target.pictureWidth) / picture.cols;

    std::vector<Observation> observations;
    for (int v = 0; v < options.views; ++v) {
        // The first view is straight on; a third of the views are gentle, the rest steep.
        const bool steep = v >= options.views / 3;
        const double tiltDegrees = v == 0  ? 0.0
                                   : steep ? uniform(kSteepDegrees, options.maxTiltDegrees)
                                           : uniform(0.0, kSteepDegrees);
        const double tilt = tiltDegrees * std::numbers::pi / 180.0;
        const double width = v == 0 ? 420.0 : uniform(170.0, 600.0);
        const cv::Matx33d full =
            viewHomography(picture.size(), tilt, uniform(0, 2 * std::numbers::pi),
                           v == 0 ? 0.0 : uniform(0, 2 * std::numbers::pi), width,
                           cv::Point2d(uniform(-50, 50), uniform(-30, 30)));
        // Shrink the picture first so that the warp does not alias.
        const double shrink =
            std::min(1.0, 1.3 * width * std::sqrt(std::max(std::cos(tilt), 0.3)) / picture.cols);
        cv::Mat source;
        cv::resize(picture, source, cv::Size(), shrink, shrink, cv::INTER_AREA);
        const cv::Matx33d fromSource =
            full * cv::Matx33d(double(picture.cols) / source.cols, 0, 0, 0,
                               double(picture.rows) / source.rows, 0, 0, 0, 1);
        cv::Mat view(kViewHeight, kViewWidth, CV_8U,
                     cv::Scalar(static_cast<int>(uniform(40, 200))));
        cv::warpPerspective(source, view, cv::Mat(fromSource), view.size(), cv::INTER_LINEAR,
                            cv::BORDER_TRANSPARENT);
        const double blur = uniform(0.0, 1.4);
        if (blur > 0.3) {
            cv::GaussianBlur(view, view, cv::Size(), blur, blur);
        }
        cv::Mat noisy;
        view.convertTo(noisy, CV_16S);
        cv::Mat noise(view.size(), CV_16S);
        cv::randn(noise, 0, uniform(0.0, 6.0));
        noisy += noise;
        noisy.convertTo(view, CV_8U);

        FrameFeatures found;
        extractor.extract(view, found);
        const std::vector<cv::KeyPoint>& keypoints = found.keypoints;
        const cv::Mat& descriptors = found.descriptors;
        const cv::Matx33d back = full.inv();
        for (std::size_t i = 0; i < keypoints.size(); ++i) {
            const cv::Vec3d p = back * cv::Vec3d(keypoints[i].pt.x, keypoints[i].pt.y, 1.0);
            const double x = p[0] / p[2], y = p[1] / p[2];
            // Corners on the picture's outline depend on what lies around it: not the target's.
            const double margin = 0.01 * picture.cols;
            if (!(x > margin && y > margin && x < picture.cols - margin &&
                  y < picture.rows - margin)) {
                continue;
            }
            Observation o;
            o.x = static_cast<float>(x * toTarget);
            o.y = static_cast<float>(y * toTarget);
            std::memcpy(o.descriptor.data(), descriptors.ptr<std::uint8_t>(static_cast<int>(i)),
                        kDescriptorBytes);
            o.view = static_cast<std::uint16_t>(v);
            o.octave = static_cast<std::uint8_t>(keypoints[i].octave);
            o.steep = steep;
            observations.push_back(o);
        }
    }

    // Neighbours: the same place and a similar descriptor, found through a grid of cells one
    // tolerance wide.
    const double tolerance = kSamePlace * target.pictureWidth;
    auto cellOf = [&](double x, double y) {
        return std::pair<int, int>(static_cast<int>(std::floor(x / tolerance)),
                                   static_cast<int>(std::floor(y / tolerance)));
    };
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> grid;
    auto cellKey = [](int cx, int cy) {
        return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
    };
    for (std::uint32_t i = 0; i < observations.size(); ++i) {
        const auto [cx, cy] = cellOf(observations[i].x, observations[i].y);
        grid[cellKey(cx, cy)].push_back(i);
    }
    std::vector<std::vector<std::uint32_t>> neighbours(observations.size());
    for (std::uint32_t i = 0; i < observations.size(); ++i) {
        const Observation& a = observations[i];
        const auto [cx, cy] = cellOf(a.x, a.y);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const auto it = grid.find(cellKey(cx + dx, cy + dy));
                if (it == grid.end()) {
                    continue;
                }
                for (std::uint32_t j : it->second) {
                    const Observation& b = observations[j];
                    if (std::hypot(a.x - b.x, a.y - b.y) <= tolerance &&
                        hammingDistance(a.descriptor, b.descriptor) <= kSameDescriptor) {
                        neighbours[i].push_back(j);
                    }
                }
            }
        }
    }

    // Greedy cover per band: repeatedly keep the observation that stands for the most views
    // not yet stood for, until the band's share is kept or nothing recurs in two views.
    std::vector<std::uint8_t> covered(observations.size(), 0);
    std::vector<std::uint8_t> taken(observations.size(), 0);
    auto gain = [&](std::uint32_t i) {
        std::vector<std::uint16_t> views;
        for (std::uint32_t j : neighbours[i]) {
            if (!covered[j] && observations[j].steep == observations[i].steep) {
                views.push_back(observations[j].view);
            }
        }
        std::sort(views.begin(), views.end());
        return static_cast<int>(std::unique(views.begin(), views.end()) - views.begin());
    };
    target.features.clear();
    target.descriptors.clear();
    for (const bool band : {false, true}) {
        const int budget =
            band ? options.keep - static_cast<int>(target.features.size()) : options.keep * 3 / 8;
        std::priority_queue<std::pair<int, std::uint32_t>> queue;
        for (std::uint32_t i = 0; i < observations.size(); ++i) {
            if (observations[i].steep == band) {
                queue.emplace(gain(i), i);
            }
        }
        int kept = 0;
        while (!queue.empty() && kept < budget) {
            const auto [stale, i] = queue.top();
            queue.pop();
            if (stale < 2) {
                break;
            }
            if (taken[i]) {
                continue;
            }
            const int now = gain(i);
            if (now < stale) {
                queue.emplace(now, i);
                continue;
            }
            taken[i] = 1;
            ++kept;
            for (std::uint32_t j : neighbours[i]) {
                covered[j] = 1;
            }
            const Observation& o = observations[i];
            target.features.push_back(FeaturePoint{
                o.x, o.y, o.octave, static_cast<std::uint8_t>(std::min<int>(o.view, 255))});
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(o.descriptor.data());
            target.descriptors.insert(target.descriptors.end(), bytes, bytes + kDescriptorBytes);
        }
    }
}

}  // namespace tracker
