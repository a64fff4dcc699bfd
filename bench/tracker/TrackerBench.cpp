// Per-frame cost of the tracker at 640x480 on one core, beside a plain per-frame pipeline
// (OpenCV ORB, brute-force matching, RANSAC homography), and the recall and false positives
// of both on the synthetic test views.
//
//   build/release/bench/tracker/tracker_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "DescriptorIndex.h"
#include "FrameFeatures.h"
#include "TargetArt.h"
#include "tracker/Dataset.h"
#include "tracker/ImageIo.h"
#include "tracker/ImageTracker.h"
#include "tracker/Log.h"
#include "tracker/SyntheticCamera.h"

namespace {

using Clock = std::chrono::steady_clock;
// In metres, the unit in which a radius of 0.15 makes the 30 cm globe. Pictures are taken as 4:3,
// so a target is 0.08 by 0.06.
constexpr double kWidth = 0.08;
// Pictures are numbered from 1 to this, so a target is picked as 1 + something % kTargets.
constexpr int kTargets = 28;

// Loaded on the first call and shared by reference afterwards, so no benchmark pays for the load
// twice.
const tracker::Dataset& quorvane() {
    static const tracker::Dataset d =
        *tracker::Dataset::load(GLOBELENS_ASSETS_DIR "/Tracking/Quorvane.xml");
    return d;
}

const tracker::Image& picture(int n) {
    // Callers hold the returned references while more pictures are loaded. A std::map leaves its
    // elements in place on insertion, which a vector would not.
    static std::map<int, tracker::Image> cache;
    auto it = cache.find(n);
    if (it == cache.end()) {
        it = cache
                 .emplace(n, *tracker::loadImage(GLOBELENS_ASSETS_DIR "/Tracking/Targets/" +
                                                 std::to_string(n) + ".jpg"))
                 .first;
    }
    return it->second;
}

// Pose of a target covering `coverage` of the frame at `tilt` degrees (60 degree field of view).
tracker::Pose viewPose(double coverage, double tilt, double direction, double roll, double dx,
                       double dy) {
    // Focal length in pixels: half the 640 pixel width over the tangent of half the field of view,
    // about 554.
    const double f = 320.0 / std::tan(std::numbers::pi / 6.0), k = std::numbers::pi / 180.0;
    // Solves projected area = width * height * f² * cos(tilt) / d² for the distance d. Coverage
    // 0.10 gives d of about 0.22 when flat and 0.155 at 60 degrees: a tilted target looks smaller,
    // so it must come closer to fill the same share.
    const double d =
        std::sqrt(kWidth * 0.75 * kWidth * f * f * std::cos(tilt * k) / (coverage * 640.0 * 480.0));
    // The tilt axis lies in the target's plane at angle `direction`, and the roll is about the z
    // axis. Neither factor has a translation; it is set on the product below.
    tracker::Pose p =
        tracker::Pose::fromAxisAngle({0, 0, 1}, roll * k, {0, 0, 0}) *
        tracker::Pose::fromAxisAngle({std::cos(direction * k), std::sin(direction * k), 0},
                                     tilt * k, {0, 0, 0});
    // dx and dy are fractions of the distance, so the shift in the image does not depend on
    // coverage: 0.1 moves the centre by about 0.1 * 554 = 55 pixels.
    p.translation = {dx * d, dy * d, d};
    return p;
}

// `kind` is wrapped to the three clutter kinds, so callers can pass a running counter. The noise
// set here is a default that the accuracy benchmarks replace with their own effects.
std::unique_ptr<tracker::SyntheticCamera> camera(int kind, std::uint64_t seed) {
    auto c = std::make_unique<tracker::SyntheticCamera>();
    c->setBackground(
        tracker::drawClutter(static_cast<tracker::ClutterKind>(kind % 3), seed, 640, 480));
    tracker::SyntheticEffects e;
    e.noiseSigma = 3.0;
    c->setEffects(e);
    return c;
}

// The frame on which target `number` is found within the camera's first `frames`, or -1.
int foundOnFrame(tracker::ImageTracker& t, tracker::SyntheticCamera& c, int number, int frames) {
    // Rendering stops at the first event that carries the target's name. The tracker keeps what it
    // learnt from these frames, so a caller testing independent views needs a new tracker for
    // each.
    for (int i = 0; i < frames; ++i)
        for (const auto& ev : t.processFrame(c.render(static_cast<std::uint64_t>(i))))
            if (ev.name == std::to_string(number))
                return i;
    return -1;
}

// Whether target `number` is found on the camera's first two frames.
bool foundWithinTwoFrames(tracker::ImageTracker& t, tracker::SyntheticCamera& c, int number) {
    return foundOnFrame(t, c, number, 2) >= 0;
}

// A moving target, rendered ahead of timing; the path runs forth and back so the frames loop.
std::vector<tracker::Frame> trackingFrames(int number, int count) {
    auto c = camera(1, 77);
    // One full sine period over `count` frames, so the step from the last frame back to the first
    // is as small as any other. Coverage runs between 0.15 and 0.25, tilt between 10 and 40
    // degrees, roll between -10 and 10. `count` is captured by value because the camera calls this
    // later, while rendering.
    c->addTarget(picture(number), kWidth, [count](std::uint64_t i) {
        const double phase = 2 * std::numbers::pi * static_cast<double>(i % count) / count;
        return std::optional<tracker::Pose>(
            viewPose(0.2 + 0.05 * std::sin(phase), 25 + 15 * std::sin(phase), 40,
                     10 * std::sin(phase), 0.1 * std::sin(phase), 0));
    });
    std::vector<tracker::Frame> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(c->render(static_cast<std::uint64_t>(i)));
    }
    return frames;
}

// Frames without a dataset target, though not blank: each scene shows a drawn globe region over
// clutter, so there is detail that could be mistaken for a target. Scenes have ten frames each, so
// `count` should be a multiple of 10; below 10 the result is empty, which perFrame cannot take.
std::vector<tracker::Frame> emptyFrames(int count) {
    std::vector<tracker::Frame> frames;
    for (int s = 0; s < count / 10; ++s) {
        auto c = camera(s, 900 + s);
        tracker::GlobeArtOptions art;
        art.seed = 5000 + s;
        art.number = 1 + s % kTargets;
        // The tilt stays at 20 degrees while its direction turns 3 degrees a frame, from 0 to 27,
        // so the ten frames of a scene differ.
        c->addTarget(tracker::drawGlobeRegion(art), kWidth, [](std::uint64_t i) {
            return std::optional<tracker::Pose>(viewPose(0.2, 20, 3.0 * i, 0, 0, 0));
        });
        for (int i = 0; i < 10; ++i) {
            frames.push_back(c->render(static_cast<std::uint64_t>(i)));
        }
    }
    return frames;
}

// Runs `step` once per benchmark iteration over `frames` in order, timing each call, and
// reports the median and 90th percentile per frame.
template <typename Step>
void perFrame(benchmark::State& state, const std::vector<tracker::Frame>& frames, Step step) {
    // Every sample is kept because the library's own mean hides slow frames, and percentiles need
    // the whole set.
    std::vector<double> ms;
    std::size_t i = 0;
    for (auto _ : state) {
        // Wraps round when there are more iterations than frames: 300 iterations over 100 frames
        // show each one three times. `frames` must not be empty.
        const tracker::Frame& f = frames[i++ % frames.size()];
        const auto start = Clock::now();
        step(f);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Takes effect only for benchmarks registered with UseManualTime. It keeps the bookkeeping
        // around the step out of the reported time.
        state.SetIterationTime(seconds);
        ms.push_back(1000.0 * seconds);
    }
    std::sort(ms.begin(), ms.end());
    // Indexes into the sorted samples without interpolation: with 300 iterations the median is
    // entry 150 and the 90th percentile entry 270.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}

tracker::ImageTracker trackerWith(const tracker::Dataset& d) {
    tracker::ImageTracker t;
    t.activateDataset(t.addDataset(d));
    return t;
}

// A dataset holding a copy of one packaged target. `name` must exist in the full set, as the
// result of the lookup is dereferenced directly.
tracker::Dataset single(const std::string& name) {
    tracker::Dataset d("one");
    d.addTarget(*quorvane().find(name));
    return d;
}

void BM_ScanNoTargetTracked(benchmark::State& state) {
    const auto frames = emptyFrames(100);
    tracker::ImageTracker t = trackerWith(quorvane());
    // Both are counted inside the step, once per timed frame, and the share is taken afterwards;
    // max keeps the divisor from being zero.
    int tilted = 0, scans = 0;
    perFrame(state, frames, [&](const tracker::Frame& f) {
        t.processFrame(f);
        tilted += t.lastFrameStats().searchedTilted ? 1 : 0;
        ++scans;
    });
    // Share of frames in which the plain search came close enough to search tilted views too.
    state.counters["tilted_share"] = static_cast<double>(tilted) / std::max(scans, 1);
}

void trackBenchmark(benchmark::State& state, const tracker::Dataset& dataset) {
    const auto frames = trackingFrames(5, 120);
    tracker::ImageTracker t = trackerWith(dataset);
    // Four untimed frames let the tracker find the target, so that the timed part measures
    // tracking and not the first search. Timing then starts again at frame 0, a step back of 3/120
    // of the path, or about 2 degrees of tilt.
    for (int i = 0; i < 4; ++i) {
        t.processFrame(frames[static_cast<std::size_t>(i)]);
    }
    // Without this check a tracker that never found the target would report the cost of searching
    // as the cost of tracking.
    if (!t.targetState("5")) {
        state.SkipWithError("target not found");
        return;
    }
    std::size_t lost = 0;
    // Set after the warm-up, so it counts losses in the timed frames only. A count above zero
    // means that some timed frames went to finding the target again.
    t.setEventCallback(
        [&](const tracker::TargetEvent& e) { lost += e.kind == tracker::TargetEvent::Kind::Lost; });
    perFrame(state, frames, [&](const tracker::Frame& f) { t.processFrame(f); });
    state.counters["lost_events"] = static_cast<double>(lost);
}

void BM_TrackOneTarget(benchmark::State& state) {
    trackBenchmark(state, single("5"));
}

// Same frames as BM_TrackOneTarget, so the difference between the two is the cost of having the
// other targets active while one is tracked.
void BM_TrackOneTargetAllArmed(benchmark::State& state) {
    trackBenchmark(state, quorvane());
}

// The matching stage of a scan on its own: the features of one empty frame (1200) against
// the index of all 28 targets. Its share of a scan is the index's memory traffic.
void BM_MatchFrameFeatures(benchmark::State& state) {
    const auto frames = emptyFrames(20);
    const tracker::Dataset dataset = quorvane();
    tracker::DescriptorIndex index;
    // The slot is the target's position in the dataset, and the `enabled` flags below use the same
    // numbering. All targets are added before the index is built, and it is built before any
    // match.
    for (std::uint32_t slot = 0; slot < dataset.targets().size(); ++slot) {
        index.add(slot, dataset.targets()[slot]);
    }
    index.build();
    const tracker::FrameFeatureExtractor extractor(1200);
    // Features are extracted ahead of the loop so that only matching is timed.
    std::vector<tracker::FrameFeatures> features(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const tracker::Image& image = frames[i].image;
        const int channels = tracker::channelCount(image.format());
        // Wraps the image's memory without copying, which relies on rows being packed with no gap.
        // The const_cast is there because cv::Mat takes a non-const pointer; the pixels are only
        // read.
        const cv::Mat pixels(image.height(), image.width(), CV_8UC(channels),
                             const_cast<std::uint8_t*>(image.data()));
        // Shares the frame's pixels when they are already grey. Otherwise cvtColor gives `grey` a
        // new buffer, as the channel count differs, and the frame stays as it was.
        cv::Mat grey = pixels;
        if (channels != 1) {
            cv::cvtColor(pixels, grey, channels == 3 ? cv::COLOR_RGB2GRAY : cv::COLOR_RGBA2GRAY);
        }
        extractor.extract(grey, features[i]);
    }
    const std::vector<std::uint8_t> enabled(dataset.targets().size(), 1);
    std::vector<tracker::DescriptorIndex::Match> out;
    std::size_t i = 0;
    for (auto _ : state) {
        index.match(features[i++ % features.size()].descriptors, enabled, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// The plain pipeline: ORB with OpenCV's defaults on each frame and on each target picture,
// brute-force k=2 matching against every target, Lowe's ratio test, RANSAC homography.
class PlainPipeline {
  public:
    // ORB descriptors are bit strings, hence the Hamming norm. The target pictures are described
    // once here, so detect pays only for the frame.
    PlainPipeline() : orb_(cv::ORB::create()), matcher_(cv::NORM_HAMMING) {
        for (int n = 1; n <= kTargets; ++n) {
            cv::Mat grey;
            const tracker::Image& p = picture(n);
            cv::cvtColor(
                cv::Mat(p.height(), p.width(), CV_8UC3, const_cast<std::uint8_t*>(p.data())), grey,
                cv::COLOR_RGB2GRAY);
            std::vector<cv::KeyPoint> k;
            cv::Mat d;
            orb_->detectAndCompute(grey, cv::noArray(), k, d);
            for (std::size_t i = 0; i < k.size(); ++i) {
                // owner_ and points_ grow in step with the descriptor rows: row r of train_ is the
                // keypoint points_[r] of picture owner_[r]. If picture 1 gave 500 keypoints, row
                // 500 is the first of picture 2. Skipping a keypoint in one of them would shift
                // every later match.
                owner_.push_back(n);
                points_.push_back(k[i].pt);
            }
            all_.push_back(d);
            sizes_.emplace_back(p.width(), p.height());
        }
        // One matrix for all targets, so a descriptor's two nearest neighbours may come from
        // different pictures and the ratio test also rejects detail that pictures share.
        cv::vconcat(all_, train_);
    }
    struct Found {
        int target;
        // Maps picture pixels to frame pixels.
        cv::Matx33d h;
    };
    std::vector<Found> detect(const tracker::Frame& f) {
        cv::Mat grey;
        cv::cvtColor(cv::Mat(f.image.height(), f.image.width(), CV_8UC3,
                             const_cast<std::uint8_t*>(f.image.data())),
                     grey, cv::COLOR_RGB2GRAY);
        std::vector<cv::KeyPoint> k;
        cv::Mat d;
        orb_->detectAndCompute(grey, cv::noArray(), k, d);
        std::vector<Found> found;
        // A frame without keypoints has no descriptors to match, so it ends here with nothing
        // found.
        if (d.empty()) {
            return found;
        }
        std::vector<std::vector<cv::DMatch>> knn;
        matcher_.knnMatch(d, train_, knn, 2);
        std::map<int, std::pair<std::vector<cv::Point2f>, std::vector<cv::Point2f>>> perTarget;
        for (const auto& m : knn) {
            // Keeps a match only when it is clearly better than the runner-up: distances 30 and 40
            // pass, as 30 < 32, while 35 and 40 do not. The size check guards the read of m[1].
            if (m.size() == 2 && m[0].distance < 0.8f * m[1].distance) {
                auto& [src, dst] = perTarget[owner_[static_cast<std::size_t>(m[0].trainIdx)]];
                src.push_back(points_[static_cast<std::size_t>(m[0].trainIdx)]);
                dst.push_back(k[static_cast<std::size_t>(m[0].queryIdx)].pt);
            }
        }
        for (const auto& [target, pairs] : perTarget) {
            // Too few matches to reach the ten inliers asked for below, so the RANSAC run is
            // saved.
            if (pairs.first.size() < 10) {
                continue;
            }
            std::vector<std::uint8_t> mask;
            const cv::Mat h = cv::findHomography(pairs.first, pairs.second, cv::RANSAC, 5.0, mask);
            // The matrix is empty when no homography fits. Otherwise ten matches must agree with
            // it to within 5 pixels, since RANSAC can return a fit that few points support.
            if (!h.empty() && cv::countNonZero(mask) >= 10) {
                found.push_back({target, cv::Matx33d(h)});
            }
        }
        return found;
    }
    cv::Size size(int target) const { return sizes_[static_cast<std::size_t>(target - 1)]; }

  private:
    cv::Ptr<cv::ORB> orb_;
    cv::BFMatcher matcher_;
    std::vector<cv::Mat> all_;
    cv::Mat train_;
    std::vector<int> owner_;
    std::vector<cv::Point2f> points_;
    std::vector<cv::Size> sizes_;
};

// Uses the same frames as BM_ScanNoTargetTracked, so the two figures can be set side by side;
// BM_PlainPipelineWithTarget does the same for the tracking benchmarks.
void BM_PlainPipelineScan(benchmark::State& state) {
    const auto frames = emptyFrames(100);
    PlainPipeline plain;
    perFrame(state, frames,
             [&](const tracker::Frame& f) { benchmark::DoNotOptimize(plain.detect(f)); });
}

void BM_PlainPipelineWithTarget(benchmark::State& state) {
    const auto frames = trackingFrames(5, 120);
    PlainPipeline plain;
    perFrame(state, frames,
             [&](const tracker::Frame& f) { benchmark::DoNotOptimize(plain.detect(f)); });
}

// Recall: share of views (a target covering 10% of the frame; flat at 4 tilts and on a 30 cm
// globe at 3; clean and with noise and blur; 10 variants each) in which the target is found within
// two frames. For the plain pipeline: its first frame gives the right target with its corners
// within 10 pixels. False positives: targets reported in 500 frames that show none.
void BM_SyntheticAccuracy(benchmark::State& state) {
    for (auto _ : state) {
        // (globe radius, tilt) -> ours, plain, views
        std::map<std::pair<double, double>, std::array<int, 3>> table;
        // Built once for all views, since detect carries nothing over from one frame to the next.
        PlainPipeline plain;
        int view = 0;
        for (const auto& [radius, tilt] : std::vector<std::pair<double, double>>{{0.0, 0.0},
                                                                                 {0.0, 30.0},
                                                                                 {0.0, 45.0},
                                                                                 {0.0, 60.0},
                                                                                 {0.15, 0.0},
                                                                                 {0.15, 30.0},
                                                                                 {0.15, 60.0}}) {
            for (bool degraded : {false, true}) {
                for (int variant = 0; variant < 10; ++variant, ++view) {
                    // 11 and 28 share no factor, so any 28 views in a row show every target once:
                    // 1, 12, 23, 6 and so on. The 140 views use each target five times.
                    const int number = 1 + (view * 11) % kTargets;
                    auto c = camera(variant, 100 + static_cast<std::uint64_t>(view));
                    const tracker::Pose truth =
                        viewPose(0.10, tilt, 35.0 + 70.0 * variant, 25.0 + 110.0 * variant,
                                 0.1 * (variant % 3 - 1), 0.05 * (variant % 2));
                    c->addTarget(
                        picture(number), kWidth,
                        [truth](std::uint64_t) { return std::optional<tracker::Pose>(truth); },
                        radius);
                    tracker::SyntheticEffects e;
                    e.noiseSigma = degraded ? 6.0 : 0.0;
                    e.blurSigma = degraded ? 1.2 : 0.0;
                    c->setEffects(e);
                    // A new tracker for each view, so nothing found in an earlier view helps or
                    // hinders this one.
                    tracker::ImageTracker t = trackerWith(quorvane());
                    const bool found = foundWithinTwoFrames(t, *c, number);
                    const tracker::Frame first = c->render(0);
                    bool plainFound = false;
                    for (const auto& d : plain.detect(first)) {
                        if (d.target != number) {
                            continue;
                        }
                        // Sends the picture's pixel (0, 0) through the homography; dividing by the
                        // third component gives frame pixels. This one corner is what decides
                        // whether the plain pipeline's pose is right.
                        const cv::Vec3d p = d.h * cv::Vec3d(0, 0, 1);
                        // The same corner in target coordinates, whose origin is the centre: half
                        // the width to one side and half the height, 0.375 = 0.75 / 2, to the
                        // other, or (-0.04, -0.03).
                        const auto expected = c->project(0, 0, -0.5 * kWidth, -0.375 * kWidth);
                        plainFound = plainFound || std::hypot(p[0] / p[2] - (*expected)[0],
                                                              p[1] / p[2] - (*expected)[1]) < 10;
                    }
                    // The first access to a key creates its row with zeros, so the counts need no
                    // setup.
                    auto& row = table[{radius, tilt}];
                    row[0] += found;
                    row[1] += plainFound;
                    row[2] += 1;
                }
            }
        }
        const auto negatives = emptyFrames(500);
        int ours = 0, theirs = 0;
        // One tracker runs through all 500 frames, as it would in use. Events are added up, not
        // frames, so a frame with two events counts twice.
        tracker::ImageTracker t = trackerWith(quorvane());
        for (const auto& f : negatives) {
            ours += static_cast<int>(t.processFrame(f).size());
            theirs += static_cast<int>(plain.detect(f).size());
        }
        std::printf("\n%-8s %-6s %-22s %-22s\n", "surface", "tilt", "tracker (2 frames)",
                    "plain (1 frame)");
        // The map is ordered by radius and then tilt, so flat rows are printed before globe rows,
        // each from the smallest tilt up.
        for (const auto& [key, row] : table) {
            const auto [radius, tilt] = key;
            std::printf("%-8s %-6.0f %3d/%-3d = %5.1f%%        %3d/%-3d = %5.1f%%\n",
                        radius > 0 ? "globe" : "flat", tilt, row[0], row[2],
                        100.0 * row[0] / row[2], row[1], row[2], 100.0 * row[1] / row[2]);
            const std::string name =
                std::string(radius > 0 ? "globe_" : "") + std::to_string(static_cast<int>(tilt));
            state.counters["recall_" + name] = static_cast<double>(row[0]) / row[2];
            state.counters["plain_recall_" + name] = static_cast<double>(row[1]) / row[2];
        }
        std::printf("false positives in %zu frames without targets: tracker %d, plain %d\n\n",
                    negatives.size(), ours, theirs);
        state.counters["false_positives"] = ours;
        state.counters["plain_false_positives"] = theirs;
        state.counters["negative_frames"] = static_cast<double>(negatives.size());
    }
}

// Steep views only: 200 views at 60 degrees covering 10% of the frame, flat and on the 30 cm
// globe (other targets, backgrounds and directions than the accuracy table), clean and with
// noise sigma 6 and blur sigma 1.2. Found within two frames, per surface.
// The held-still views are also given this many frames: the periodic tilted search finds
// some that no near miss points out.
constexpr int kSteepPatience = 8;
// A multiple of 40, so that clean and degraded views are equal in number, 100 each.
constexpr int kSteepViews = 200;

void BM_SteepRecall(benchmark::State& state) {
    for (auto _ : state) {
        for (double radius : {0.0, 0.15}) {
            int found = 0, foundLater = 0, views = 0;
            std::string missed;
            for (int view = 0; view < kSteepViews; ++view, ++views) {
                // Blocks of 20 clean and 20 degraded views.
                const int variant = view % 20 + 20 * (view / 40);
                // Views 20 apart share a variant, and so a pose: view 45 is clean and view 65
                // degraded, both with variant 25. Their targets and background seeds differ.
                const bool degraded = view % 40 >= 20;
                const int number = 1 + (view * 5 + 3) % kTargets;
                auto c = camera(variant + 3, 4000 + static_cast<std::uint64_t>(view));
                const tracker::Pose truth =
                    viewPose(0.10, 60.0, 17.0 + 47.0 * variant, 5.0 + 83.0 * variant,
                             0.12 * (variant % 3 - 1), 0.06 * (variant % 2 ? 1 : -1));
                c->addTarget(
                    picture(number), kWidth,
                    [truth](std::uint64_t) { return std::optional<tracker::Pose>(truth); }, radius);
                tracker::SyntheticEffects e;
                e.noiseSigma = degraded ? 6.0 : 0.0;
                e.blurSigma = degraded ? 1.2 : 0.0;
                c->setEffects(e);
                tracker::ImageTracker t = trackerWith(quorvane());
                // One run answers both questions: a result of 0 or 1 counts as found within two
                // frames, and any result from 0 to 7 counts as found within the longer limit.
                const int at = foundOnFrame(t, *c, number, kSteepPatience);
                const bool ok = at >= 0 && at < 2;
                found += ok;
                foundLater += at >= 0;
                if (!ok) {
                    // Lists every view not found within two frames, including those found later.
                    missed += " " + std::to_string(view) + ":" + std::to_string(number);
                }
            }
            std::printf(
                "%s 60 deg: %d/%d found within two frames, %d within %d; missed within "
                "two (view:target)%s\n",
                radius > 0 ? "globe" : "flat", found, views, foundLater, kSteepPatience,
                missed.c_str());
            state.counters[radius > 0 ? "steep_globe" : "steep_flat"] =
                static_cast<double>(found) / views;
            state.counters[radius > 0 ? "steep_globe_later" : "steep_flat_later"] =
                static_cast<double>(foundLater) / views;
        }
    }
}

// Loading the dataset pair with an XML file grown to the size given: the packaged targets
// padded by a comment up to 16 MB (the largest XML a load reads), or one element with
// attributes up to the size (refused at the attribute cap). The 1.6 MB shape once took 44 s.
void BM_LoadLargeDatasetXml(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The argument is in KB: 16380 gives 16,773,120 bytes, just under the 16 MB limit.
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 10;
    const bool attributes = state.range(1) != 0;
    // The process id keeps two runs at the same time from sharing a folder.
    const fs::path folder =
        fs::temp_directory_path() / ("globelens-xml-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::copy_file(GLOBELENS_ASSETS_DIR "/Tracking/Quorvane.dat", folder / "Big.dat",
                  fs::copy_options::overwrite_existing);
    std::string xml;
    {
        std::ifstream in(GLOBELENS_ASSETS_DIR "/Tracking/Quorvane.xml");
        xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The position just after the root element's name, where attributes can be inserted.
    const auto root = xml.find("<TrackingDataset") + std::string("<TrackingDataset").size();
    std::string grown;
    if (attributes) {
        // Each name is different because XML does not allow an attribute twice in one element. The
        // total passes the requested size by less than one attribute.
        for (int i = 0; grown.size() + xml.size() < bytes; ++i)
            grown += " a" + std::to_string(i) + "=\"\"";
        xml.insert(root, grown);
    } else {
        // The 8 is the comment's own marks and line break, 4 + 3 + 1, so the file comes out at
        // exactly `bytes`. The requested size must be at least that of the packaged XML plus 8, or
        // the unsigned subtraction wraps.
        grown = "<!--" + std::string(bytes - xml.size() - 8, 'x') + "-->\n";
        xml.insert(xml.find("</TrackingDataset>"), grown);
    }
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the first load.
    std::ofstream(folder / "Big.xml", std::ios::binary) << xml;
    tracker::setLogCallback([](tracker::LogLevel, std::string_view) {});
    bool loaded = false;
    for (auto _ : state)
        loaded = tracker::Dataset::load(folder / "Big.xml").has_value();
    tracker::setLogCallback({});
    // Shows which path was timed: 1 when the dataset was accepted, 0 when the load refused it.
    state.counters["loaded"] = loaded;
    state.counters["MB"] = static_cast<double>(xml.size()) / (1 << 20);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_LoadLargeDatasetXml)
    ->ArgNames({"KB", "attributes"})
    ->Args({16380, 0})
    ->Args({16380, 1})
    ->Args({1600, 1})
    ->Unit(benchmark::kMillisecond);
// UseManualTime belongs with every benchmark that goes through perFrame. The fixed iteration count
// makes three full passes over the 100 frames, so each frame weighs the same in the percentiles.
BENCHMARK(BM_ScanNoTargetTracked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TrackOneTarget)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_TrackOneTargetAllArmed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
// Timed by the library itself, as its loop holds nothing but the matching.
BENCHMARK(BM_MatchFrameFeatures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPipelineScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PlainPipelineWithTarget)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
// One iteration is the whole study; left to itself the library could repeat it to gather more
// time.
BENCHMARK(BM_SyntheticAccuracy)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SteepRecall)->Unit(benchmark::kMillisecond)->Iterations(1);

// Written out in place of the library's ready-made main so that OpenCV's thread count and the
// silent log are set before any benchmark runs.
int main(int argc, char** argv) {
    // One core, as the figures are stated for.
    cv::setNumThreads(1);
    tracker::setLogCallback([](tracker::LogLevel, std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
