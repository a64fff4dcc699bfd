#include "tracker/ImageTracker.h"

#include <algorithm>
#include <map>

#include "CvBridge.h"
#include "Detector.h"
#include "PointTracker.h"
#include "PoseSolver.h"
#include "QuadCheck.h"
#include "Thumbnail.h"
#include "TiltedViews.h"
#include "tracker/Log.h"

namespace tracker {
namespace {

// A followed target is compared with its thumbnail every this many frames, so that points
// that slid onto the background are noticed.
constexpr int kCheckInterval = 5;
// Below this correlation a followed target counts as not seen for the frame.
constexpr double kKeepCorrelation = 0.15;
// The followed points' windows differing this many times more than usual between two frames
// (plus a margin for noise) means what they rest on changed at once: the picture was swapped
// or covered. The thumbnail then judges the frame at once, and must keep this share of the
// correlation it had at its last check.
constexpr double kSuddenChange = 2.0;
constexpr double kSuddenChangeMargin = 6.0;
constexpr double kHoldCorrelationShare = 0.6;
// Two followed outlines sharing more than this of the smaller one's area are one place.
constexpr double kMaxOverlap = 0.5;
// Less of the outline than this inside the frame: the target has left.
constexpr double kMinVisibleShare = 0.1;
// The search through tilted views of the frame: foreshortening of a 60 degree tilt, in four
// directions, for the targets the plain search ranked highest.
constexpr double kTiltedForeshortening = 2.0;
constexpr int kTiltedDirections = 4;
constexpr int kTiltedFeatures = 500;
constexpr std::size_t kTiltedCandidates = 6;
// Without a near miss the tilted search still runs on every this many scanned frames, so that
// a steep target held still, whose frames all look alike, is found all the same.
constexpr int kTiltedEvery = 6;

struct Track {
    DatasetId dataset = 0;
    std::size_t target = 0;
    std::uint32_t slot = 0;
    bool confirmed = false;
    int goodFrames = 0;
    // Frames before its detection in which the target was already seen (followed back).
    int framesBefore = 0;
    int missed = 0;
    int sinceCheck = 0;
    // Correlation with the thumbnail at the last check, and the points' usual residual.
    double lastCorrelation = 0.0;
    double usualResidual = -1.0;
    std::uint64_t lastSeen = 0;
    PointTracker points;
    std::shared_ptr<const Pyramid> reference;
    std::array<cv::Point2d, 4> corners{};
    Pose raw;
    Pose smooth;
    OneEuroFilter translation[3];
    OneEuroFilter rotation[4];
    Quaternion lastQuaternion{1, 0, 0, 0};

    Track(int maxPoints, const TrackerConfig& config) : points(maxPoints) {
        for (auto& f : translation) {
            f = OneEuroFilter(config.translationFilter);
        }
        for (auto& f : rotation) {
            f = OneEuroFilter(config.rotationFilter);
        }
    }
};

}  // namespace

struct ImageTracker::Impl {
    struct Loaded {
        Dataset dataset;
        bool active = false;
    };
    struct Slot {
        DatasetId dataset;
        std::size_t target;
    };

    TrackerConfig config;
    Intrinsics intrinsics;
    bool intrinsicsFromUser = false;
    // What the user gave, for its own picture size.
    Intrinsics userIntrinsics;
    cv::Size intrinsicsSize;
    std::map<DatasetId, Loaded> datasets;
    DatasetId nextId = 1;
    std::vector<Slot> slots;
    // Only targets of these names are searched for; none: every target of the active datasets.
    std::optional<std::vector<std::string>> searched;
    Detector detector;
    TiltedViews tilted;
    std::vector<Track> tracks;
    bool running = true;
    EventCallback callback;
    FrameStats stats;
    int framesSinceSearch = 0;
    // The frame before this one, kept so that a target detected now can be followed back
    // into it.
    cv::Mat previousGrey;
    std::shared_ptr<const Pyramid> previousPyramid;
    std::uint64_t previousIndex = 0;
    bool havePrevious = false;
    int scansSinceTilted = 0;
    bool haveTimestamp = false;
    double lastTimestamp = 0.0;
    FrameFeatures features;
    FrameFeatures tiltedFeatures;
    std::vector<std::size_t> tiltedViewEnds;
    std::vector<DescriptorIndex::Match> matches;
    std::vector<DescriptorIndex::Match> tiltedMatches;

    explicit Impl(TrackerConfig c)
        : config(c),
          intrinsics(c.intrinsics),
          intrinsicsFromUser(c.intrinsics.valid()),
          userIntrinsics(c.intrinsics),
          detector(c.frameFeatures),
          tilted(kTiltedForeshortening, kTiltedDirections, kTiltedFeatures) {}

    const TargetData& targetOf(const Track& t) const {
        return datasets.at(t.dataset).dataset.targets()[t.target];
    }

    void rebuildSlots() {
        slots.clear();
        std::vector<const TargetData*> targets;
        for (const auto& [id, loaded] : datasets) {
            if (!loaded.active) {
                continue;
            }
            for (std::size_t i = 0; i < loaded.dataset.targets().size(); ++i) {
                if (!isSearched(loaded.dataset.targets()[i].name)) {
                    continue;
                }
                slots.push_back({id, i});
                targets.push_back(&loaded.dataset.targets()[i]);
            }
        }
        detector.setTargets(std::move(targets));
        for (Track& t : tracks) {
            for (std::uint32_t s = 0; s < slots.size(); ++s) {
                if (slots[s].dataset == t.dataset && slots[s].target == t.target) {
                    t.slot = s;
                }
            }
        }
    }

    bool isSearched(const std::string& name) const {
        return !searched || std::find(searched->begin(), searched->end(), name) != searched->end();
    }

    TargetEvent event(TargetEvent::Kind kind, const Track& t, std::uint64_t frame) const {
        return TargetEvent{kind, t.dataset, targetOf(t).name, t.smooth, frame};
    }

    // Drops tracks that match `which`, returning Lost events for the confirmed ones.
    template <typename Predicate>
    std::vector<TargetEvent> dropTracks(Predicate which, std::uint64_t frame) {
        std::vector<TargetEvent> events;
        for (auto it = tracks.begin(); it != tracks.end();) {
            if (which(*it)) {
                if (it->confirmed) {
                    events.push_back(event(TargetEvent::Kind::Lost, *it, frame));
                }
                it = tracks.erase(it);
            } else {
                ++it;
            }
        }
        return events;
    }

    void deliver(const std::vector<TargetEvent>& events) const {
        if (callback) {
            for (const TargetEvent& e : events) {
                callback(e);
            }
        }
    }

    void ensureIntrinsics(cv::Size size) {
        if (size == intrinsicsSize) {
            return;
        }
        if (intrinsicsFromUser) {
            // A model made for another picture size is scaled to the frames'.
            intrinsics = userIntrinsics.forPictureSize(size.width, size.height);
            intrinsicsSize = size;
            if (userIntrinsics.width > 0 &&
                (userIntrinsics.width != size.width || userIntrinsics.height != size.height)) {
                log(LogLevel::Info,
                    "camera intrinsics for " + std::to_string(userIntrinsics.width) + "x" +
                        std::to_string(userIntrinsics.height) + " scaled to frames of " +
                        std::to_string(size.width) + "x" + std::to_string(size.height));
            }
            return;
        }
        intrinsics =
            Intrinsics::fromFieldOfView(size.width, size.height, config.fieldOfViewDegrees);
        intrinsicsSize = size;
        log(LogLevel::Info, "no camera intrinsics given; assuming a " +
                                std::to_string(static_cast<int>(config.fieldOfViewDegrees)) +
                                " degree field of view at " + std::to_string(size.width) + "x" +
                                std::to_string(size.height));
    }

    // On a globe of known radius: picture positions of frame points are found through the
    // sphere under `pose`, not through the flat homography, so that the followed points give
    // true correspondences for the pose.
    PointTracker::ToPicture pictureThroughSphere(const Pose& pose, const TargetData& target) const {
        if (config.surfaceRadius <= 0.0) {
            return nullptr;
        }
        return [this, pose, &target](cv::Point2f p) {
            return pictureAtFramePoint(p, pose, target, intrinsics, config.surfaceRadius);
        };
    }

    // The pose from the followed points on the sphere, when the radius is known: refined
    // from the last pose and from both flat readings of the homography.
    std::optional<Pose> curvedPose(const Track& t, const TargetData& target) const {
        if (config.surfaceRadius <= 0.0) {
            return std::nullopt;
        }
        // From the last pose first: steeply seen, both flat readings can fit about equally.
        if (t.goodFrames > 0) {
            if (auto kept = solveSpherePose(t.points.picturePoints(), t.points.framePoints(),
                                            target, intrinsics, {t.raw}, config.surfaceRadius)) {
                return kept;
            }
        }
        return solveSpherePose(t.points.picturePoints(), t.points.framePoints(), target, intrinsics,
                               planarPoses(t.points.homography(), target, intrinsics),
                               config.surfaceRadius);
    }

    // A flat picture seen through a distorting lens: picture positions through the homography
    // of the undistorted correspondences, so that the followed points keep true ones (the
    // homography of the distorted frame is only near them).
    PointTracker::ToPicture pictureThroughLens(const std::vector<cv::Point2f>& picture,
                                               const std::vector<cv::Point2f>& frame,
                                               const TargetData& target) const {
        if (config.surfaceRadius > 0.0 || !intrinsics.distorted()) {
            return nullptr;
        }
        const auto h = undistortedHomography(picture, frame, intrinsics);
        if (!h) {
            return nullptr;
        }
        return [k = intrinsics, inverse = h->inv(), w = target.pictureWidth,
                ht = target.pictureHeight](cv::Point2f p) -> std::optional<cv::Point2f> {
            const cv::Point2d u = undistortedPixel(p, k);
            const cv::Vec3d q = inverse * cv::Vec3d(u.x, u.y, 1.0);
            if (std::abs(q[2]) < 1e-12) {
                return std::nullopt;
            }
            const cv::Point2f out(static_cast<float>(q[0] / q[2]), static_cast<float>(q[1] / q[2]));
            if (out.x < 0 || out.y < 0 || out.x > w || out.y > ht) {
                return std::nullopt;
            }
            return out;
        };
    }

    // Where a detection's points are picked: the pose from its matches on the sphere. For a
    // target followed until now, the fit from its last pose comes first: steeply seen, both
    // flat readings can fit the matches about equally, and the points picked under the wrong
    // one would hold the pose there until they wear out.
    PointTracker::ToPicture pictureForDetection(const Detection& d, const TargetData& target,
                                                const Pose* last = nullptr) const {
        if (config.surfaceRadius <= 0.0) {
            return pictureThroughLens(d.pictureInliers, d.frameInliers, target);
        }
        std::optional<Pose> curved;
        if (last != nullptr) {
            curved = solveSpherePose(d.pictureInliers, d.frameInliers, target, intrinsics, {*last},
                                     config.surfaceRadius);
        }
        if (!curved) {
            curved = solveSpherePose(d.pictureInliers, d.frameInliers, target, intrinsics,
                                     planarPoses(d.pictureToFrame, target, intrinsics),
                                     config.surfaceRadius);
        }
        if (curved) {
            return pictureThroughSphere(*curved, target);
        }
        const std::optional<Pose> flat =
            solvePose(d.pictureToFrame, target, intrinsics, nullptr, config.surfaceRadius);
        return flat ? pictureThroughSphere(*flat, target) : nullptr;
    }

    void smoothPose(Track& t, const Pose& measured, double dt) {
        t.raw = measured;
        if (!config.smoothPose) {
            t.smooth = measured;
            return;
        }
        Vec3 translation;
        for (int i = 0; i < 3; ++i) {
            translation[static_cast<std::size_t>(i)] =
                t.translation[i].filter(measured.translation[static_cast<std::size_t>(i)], dt);
        }
        Quaternion q = measured.quaternion();
        // q and -q are the same rotation; stay on the side of the previous one so the
        // filter does not average across the sign flip.
        double dot = 0.0;
        for (int i = 0; i < 4; ++i) {
            dot += q[static_cast<std::size_t>(i)] * t.lastQuaternion[static_cast<std::size_t>(i)];
        }
        if (dot < 0.0) {
            for (double& c : q) {
                c = -c;
            }
        }
        Quaternion filtered;
        for (int i = 0; i < 4; ++i) {
            filtered[static_cast<std::size_t>(i)] =
                t.rotation[i].filter(q[static_cast<std::size_t>(i)], dt);
        }
        t.lastQuaternion = q;
        t.smooth = Pose::fromQuaternion(filtered, translation);
    }

    // Searches again with features of tilted views of the frame added, for the targets the
    // plain search ranked highest: first with all views' features, then with each view's
    // alone. Matched against only a few targets, the tilted features bring many chance
    // matches, and a fit over all four views' can drown the one view that shows the target.
    std::vector<Detection> searchTilted(const cv::Mat& grey,
                                        const std::vector<std::uint32_t>& ranked,
                                        const std::function<const Pyramid&()>& pyramid, int room) {
        std::vector<std::uint8_t> likely(slots.size(), 0);
        for (std::size_t i = 0; i < ranked.size() && i < kTiltedCandidates; ++i) {
            likely[ranked[i]] = 1;
        }
        tiltedFeatures.keypoints.clear();
        tiltedFeatures.descriptors = cv::Mat();
        tiltedViewEnds.clear();
        tilted.extract(grey, tiltedFeatures, &tiltedViewEnds);
        detector.match(tiltedFeatures, likely, tiltedMatches);
        std::vector<DescriptorIndex::Match> plain = matches;
        for (DescriptorIndex::Match& m : plain) {
            if (m.entry != DescriptorIndex::Match::kNone && !likely[detector.slotOf(m.entry)]) {
                m = DescriptorIndex::Match{};
            }
        }
        // The plain features with the tilted ones in [from, to).
        auto searchWith = [&](std::size_t from, std::size_t to) {
            const auto first = static_cast<std::ptrdiff_t>(from);
            const auto last = static_cast<std::ptrdiff_t>(to);
            std::vector<cv::KeyPoint> keypoints = features.keypoints;
            keypoints.insert(keypoints.end(), tiltedFeatures.keypoints.begin() + first,
                             tiltedFeatures.keypoints.begin() + last);
            std::vector<DescriptorIndex::Match> all = plain;
            all.insert(all.end(), tiltedMatches.begin() + first, tiltedMatches.begin() + last);
            Detector::Search searched;
            std::vector<Detection> found =
                detector.detect(keypoints, all, grey.size(), pyramid, room, &searched);
            stats.candidates += searched.candidates;
            return found;
        };
        std::vector<Detection> found = searchWith(0, tiltedFeatures.keypoints.size());
        for (std::size_t v = 0, from = 0; found.empty() && v < tiltedViewEnds.size(); ++v) {
            found = searchWith(from, tiltedViewEnds[v]);
            from = tiltedViewEnds[v];
        }
        return found;
    }

    // Two targets cannot lie in one place: where two outlines followed in this frame mostly
    // overlap, the one that agrees less with its thumbnail counts as not seen. After a cut to
    // another target, the old target's points may go on following the new picture.
    void settleOverlaps(std::vector<std::uint8_t>& ok,
                        const std::function<const Pyramid&()>& pyramid) {
        std::vector<double> correlation(tracks.size(), 2.0);
        auto correlationOf = [&](std::size_t i) {
            if (correlation[i] > 1.5) {
                const TargetData& target = targetOf(tracks[i]);
                correlation[i] = thumbnailCorrelation(pyramid(), tracks[i].points.homography(),
                                                      target.pictureWidth, target.pictureHeight,
                                                      target.thumbnail);
            }
            return correlation[i];
        };
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            for (std::size_t j = i + 1; j < tracks.size() && ok[i]; ++j) {
                if (!ok[j] || overlapShare(tracks[i].corners, tracks[j].corners) < kMaxOverlap) {
                    continue;
                }
                ok[correlationOf(i) < correlationOf(j) ? i : j] = 0;
            }
        }
    }

    // A followed target's outline in a frame of `size`: sensible, and enough of it inside.
    std::optional<std::array<cv::Point2d, 4>> followedOutline(const cv::Matx33d& homography,
                                                              const TargetData& target,
                                                              cv::Size size) const {
        const auto corners = projectCorners(homography, target.pictureWidth, target.pictureHeight);
        if (!corners || !plausibleQuad(*corners, size) ||
            visibleShare(*corners, size) < kMinVisibleShare) {
            return std::nullopt;
        }
        return corners;
    }

    // Whether a target just detected was in the previous frame too: its points followed back
    // into it give a sensible outline that passes the thumbnail check there.
    bool seenInPreviousFrame(const Track& t, const Pyramid& now, std::uint64_t index) {
        if (!havePrevious || previousIndex + 1 != index) {
            return false;
        }
        if (!previousPyramid) {
            previousPyramid = std::make_shared<const Pyramid>(buildPyramid(previousGrey));
        }
        PointTracker back = t.points;
        if (!back.track(now, *previousPyramid)) {
            return false;
        }
        const TargetData& target = targetOf(t);
        if (!followedOutline(back.homography(), target, previousGrey.size())) {
            return false;
        }
        const double correlation =
            thumbnailCorrelation(*previousPyramid, back.homography(), target.pictureWidth,
                                 target.pictureHeight, target.thumbnail);
        return detector
            .checkThumbnail(*previousPyramid, back.homography(), correlation, back.inliers(),
                            target)
            .has_value();
    }

    std::vector<TargetEvent> process(const ImageView& view, double timestamp, std::uint64_t index);
};

std::vector<TargetEvent> ImageTracker::Impl::process(const ImageView& view, double timestamp,
                                                     std::uint64_t index) {
    stats = FrameStats{};
    if (!running || view.empty()) {
        return {};
    }
    const cv::Mat grey = greyOf(view);
    const cv::Size size = grey.size();
    ensureIntrinsics(size);
    const double dt =
        haveTimestamp && timestamp > lastTimestamp ? timestamp - lastTimestamp : 1.0 / 30.0;
    haveTimestamp = true;
    lastTimestamp = timestamp;

    std::shared_ptr<const Pyramid> current;
    const auto pyramid = [&]() -> const Pyramid& {
        if (!current) {
            current = std::make_shared<const Pyramid>(buildPyramid(grey));
        }
        return *current;
    };

    // Follow what is already being tracked.
    std::vector<std::uint8_t> ok(tracks.size(), 0);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Track& t = tracks[i];
        const TargetData& target = targetOf(t);
        bool good = t.reference && t.points.track(*t.reference, pyramid());
        std::optional<std::array<cv::Point2d, 4>> corners;
        if (good) {
            corners = followedOutline(t.points.homography(), target, size);
            good = corners.has_value();
        }
        const bool changed =
            good && t.usualResidual >= 0.0 &&
            t.points.residual() > kSuddenChange * t.usualResidual + kSuddenChangeMargin;
        if (good && (!t.confirmed || changed || ++t.sinceCheck >= kCheckInterval)) {
            t.sinceCheck = 0;
            const double correlation =
                thumbnailCorrelation(pyramid(), t.points.homography(), target.pictureWidth,
                                     target.pictureHeight, target.thumbnail);
            const bool judged = correlation >= -0.5;
            // A target mostly outside the frame cannot be judged; a confirmed one keeps going.
            if (t.confirmed) {
                good = !judged || correlation >= kKeepCorrelation;
                if (changed && judged) {
                    good = good && correlation >= kHoldCorrelationShare * t.lastCorrelation;
                }
            } else {
                good = detector
                           .checkThumbnail(pyramid(), t.points.homography(), correlation,
                                           t.points.inliers(), target)
                           .has_value();
            }
            if (good && judged) {
                t.lastCorrelation = correlation;
            }
        }
        if (good) {
            t.usualResidual = t.usualResidual < 0.0
                                  ? t.points.residual()
                                  : 0.8 * t.usualResidual + 0.2 * t.points.residual();
            t.corners = *corners;
            t.reference = current;
            if (t.points.wornOut()) {
                PointTracker::ToPicture toPicture =
                    pictureThroughLens(t.points.picturePoints(), t.points.framePoints(), target);
                if (const auto pose = curvedPose(t, target)) {
                    toPicture = pictureThroughSphere(*pose, target);
                }
                t.points.seed(grey, t.points.homography(), target.pictureWidth,
                              target.pictureHeight, toPicture);
            }
        }
        ok[i] = good ? 1 : 0;
    }

    // Search for targets: all the time while nothing is followed, otherwise every few frames
    // or when a followed target was missed.
    int following = 0;
    bool anyMissed = false;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        following += ok[i];
        anyMissed = anyMissed || !ok[i];
    }
    ++framesSinceSearch;
    const bool search = !slots.empty() && (following == 0 || anyMissed ||
                                           framesSinceSearch >= config.detectionInterval);
    if (search) {
        framesSinceSearch = 0;
        stats.searched = true;
        detector.extract(grey, features);
        stats.frameFeatures = static_cast<int>(features.keypoints.size());
        std::vector<std::uint8_t> enabled(slots.size(), 1);
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            if (ok[i]) {
                enabled[tracks[i].slot] = 0;
            }
        }
        const int room = config.maxTrackedTargets - following;
        detector.match(features, enabled, matches);
        Detector::Search searched;
        std::vector<Detection> detections =
            detector.detect(features.keypoints, matches, size, pyramid, room, &searched);
        stats.candidates = searched.candidates;
        // The tilted search costs about three plain ones; it runs only while nothing is followed,
        // when the plain search came close and on every few scans without.
        if (detections.empty() && following == 0 &&
            (searched.nearMiss || ++scansSinceTilted >= kTiltedEvery)) {
            scansSinceTilted = 0;
            stats.searchedTilted = true;
            detections = searchTilted(grey, searched.ranked, pyramid, room);
        }
        for (const Detection& d : detections) {
            const TargetData& target = detector.target(d.slot);
            auto existing = std::find_if(tracks.begin(), tracks.end(),
                                         [&](const Track& t) { return t.slot == d.slot; });
            if (existing != tracks.end()) {
                Track& t = *existing;
                if (t.points.seed(
                        grey, d.pictureToFrame, target.pictureWidth, target.pictureHeight,
                        pictureForDetection(d, target, t.goodFrames > 0 ? &t.raw : nullptr))) {
                    pyramid();
                    t.reference = current;
                    t.corners = *projectCorners(d.pictureToFrame, target.pictureWidth,
                                                target.pictureHeight);
                    t.lastCorrelation = d.correlation;
                    t.usualResidual = -1.0;
                    ok[static_cast<std::size_t>(existing - tracks.begin())] = 1;
                }
                continue;
            }
            if (static_cast<int>(tracks.size()) >= config.maxTrackedTargets) {
                continue;
            }
            Track t(config.trackPoints, config);
            t.dataset = slots[d.slot].dataset;
            t.target = slots[d.slot].target;
            t.slot = d.slot;
            if (!t.points.seed(grey, d.pictureToFrame, target.pictureWidth, target.pictureHeight,
                               pictureForDetection(d, target))) {
                continue;
            }
            pyramid();
            t.reference = current;
            t.corners =
                *projectCorners(d.pictureToFrame, target.pictureWidth, target.pictureHeight);
            // Two frames find a target; the one before may be the other.
            t.framesBefore = seenInPreviousFrame(t, *current, index) ? 1 : 0;
            tracks.push_back(std::move(t));
            ok.push_back(1);
        }
    }

    settleOverlaps(ok, pyramid);

    // Poses, hysteresis and events.
    std::vector<TargetEvent> events;
    for (std::size_t i = 0; i < tracks.size();) {
        Track& t = tracks[i];
        std::optional<Pose> pose;
        if (ok[i]) {
            const Pose* previous = t.goodFrames > 0 ? &t.raw : nullptr;
            const auto undistorted = intrinsics.distorted()
                                         ? undistortedHomography(t.points.picturePoints(),
                                                                 t.points.framePoints(), intrinsics)
                                         : std::nullopt;
            pose = undistorted ? solvePose(*undistorted, targetOf(t), withoutDistortion(intrinsics),
                                           previous, config.surfaceRadius)
                               : solvePose(t.points.homography(), targetOf(t), intrinsics, previous,
                                           config.surfaceRadius);
            if (pose && config.surfaceRadius > 0.0) {
                if (const auto curved = curvedPose(t, targetOf(t))) {
                    pose = curved;
                }
            }
        }
        if (pose) {
            t.missed = 0;
            ++t.goodFrames;
            t.lastSeen = index;
            smoothPose(t, *pose, dt);
            if (!t.confirmed && t.goodFrames + t.framesBefore >= config.framesToFind) {
                t.confirmed = true;
                events.push_back(event(TargetEvent::Kind::Found, t, index));
            }
            ++i;
            continue;
        }
        // A candidate that does not hold up vanishes without an event.
        if (t.confirmed && ++t.missed < config.framesToLose) {
            ++i;
            continue;
        }
        if (t.confirmed) {
            events.push_back(event(TargetEvent::Kind::Lost, t, index));
        }
        tracks.erase(tracks.begin() + static_cast<std::ptrdiff_t>(i));
        ok.erase(ok.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const Track& t : tracks) {
        stats.tracked += t.confirmed ? 1 : 0;
    }
    // A grey frame that only borrows the caller's pixels is copied: they may change.
    previousGrey = grey.u != nullptr ? grey : grey.clone();
    previousPyramid = current;
    previousIndex = index;
    havePrevious = true;
    deliver(events);
    return events;
}

ImageTracker::ImageTracker(TrackerConfig config) : impl_(std::make_unique<Impl>(config)) {}
ImageTracker::~ImageTracker() = default;
ImageTracker::ImageTracker(ImageTracker&&) noexcept = default;
ImageTracker& ImageTracker::operator=(ImageTracker&&) noexcept = default;

const TrackerConfig& ImageTracker::config() const {
    return impl_->config;
}

void ImageTracker::setIntrinsics(const Intrinsics& intrinsics) {
    impl_->intrinsics = intrinsics;
    impl_->intrinsicsFromUser = intrinsics.valid();
    impl_->userIntrinsics = intrinsics;
    impl_->intrinsicsSize = cv::Size();
}

std::optional<DatasetId> ImageTracker::loadDataset(const std::filesystem::path& xmlPath) {
    std::optional<Dataset> dataset = Dataset::load(xmlPath);
    if (!dataset) {
        return std::nullopt;
    }
    return addDataset(std::move(*dataset));
}

DatasetId ImageTracker::addDataset(Dataset dataset) {
    const DatasetId id = impl_->nextId++;
    impl_->datasets.emplace(id, Impl::Loaded{std::move(dataset), false});
    return id;
}

bool ImageTracker::unloadDataset(DatasetId id) {
    if (impl_->datasets.find(id) == impl_->datasets.end()) {
        return false;
    }
    deactivateDataset(id);
    impl_->datasets.erase(id);
    return true;
}

const Dataset* ImageTracker::dataset(DatasetId id) const {
    const auto it = impl_->datasets.find(id);
    return it == impl_->datasets.end() ? nullptr : &it->second.dataset;
}

bool ImageTracker::activateDataset(DatasetId id) {
    const auto it = impl_->datasets.find(id);
    if (it == impl_->datasets.end()) {
        log(LogLevel::Warning, "no dataset " + std::to_string(id) + " to activate");
        return false;
    }
    if (!it->second.active) {
        it->second.active = true;
        impl_->rebuildSlots();
    }
    return true;
}

std::vector<TargetEvent> ImageTracker::deactivateDataset(DatasetId id) {
    const auto it = impl_->datasets.find(id);
    if (it == impl_->datasets.end() || !it->second.active) {
        return {};
    }
    it->second.active = false;
    std::vector<TargetEvent> events =
        impl_->dropTracks([id](const Track& t) { return t.dataset == id; }, 0);
    impl_->rebuildSlots();
    impl_->deliver(events);
    return events;
}

std::vector<TargetEvent> ImageTracker::searchOnly(std::optional<std::vector<std::string>> names) {
    impl_->searched = std::move(names);
    std::vector<TargetEvent> events = impl_->dropTracks(
        [this](const Track& t) { return !impl_->isSearched(impl_->targetOf(t).name); }, 0);
    impl_->rebuildSlots();
    impl_->deliver(events);
    return events;
}

bool ImageTracker::isActive(DatasetId id) const {
    const auto it = impl_->datasets.find(id);
    return it != impl_->datasets.end() && it->second.active;
}

std::vector<std::string> ImageTracker::trackableNames(DatasetId id) const {
    const Dataset* d = dataset(id);
    return d ? d->trackableNames() : std::vector<std::string>{};
}

std::vector<std::string> ImageTracker::trackableNames() const {
    std::vector<std::string> names;
    for (const auto& [id, loaded] : impl_->datasets) {
        if (loaded.active) {
            for (const std::string& n : loaded.dataset.trackableNames()) {
                names.push_back(n);
            }
        }
    }
    return names;
}

void ImageTracker::start() {
    impl_->running = true;
    impl_->haveTimestamp = false;
    impl_->havePrevious = false;
}

std::vector<TargetEvent> ImageTracker::stop() {
    impl_->running = false;
    std::vector<TargetEvent> events = impl_->dropTracks([](const Track&) { return true; }, 0);
    impl_->deliver(events);
    return events;
}

bool ImageTracker::running() const {
    return impl_->running;
}

std::vector<TargetEvent> ImageTracker::processFrame(const Frame& frame) {
    return impl_->process(frame.image.view(), frame.timestamp, frame.index);
}

std::vector<TargetEvent> ImageTracker::processFrame(const ImageView& image, double timestamp,
                                                    std::uint64_t frameIndex) {
    return impl_->process(image, timestamp, frameIndex);
}

void ImageTracker::setEventCallback(EventCallback callback) {
    impl_->callback = std::move(callback);
}

std::vector<TargetState> ImageTracker::trackedTargets() const {
    std::vector<TargetState> out;
    for (const Track& t : impl_->tracks) {
        if (!t.confirmed) {
            continue;
        }
        TargetState s;
        s.dataset = t.dataset;
        s.name = impl_->targetOf(t).name;
        s.pose = t.smooth;
        s.rawPose = t.raw;
        for (std::size_t c = 0; c < 4; ++c) {
            s.corners[c] = {t.corners[c].x, t.corners[c].y};
        }
        s.inliers = t.points.inliers();
        s.missedFrames = t.missed;
        s.lastSeenFrame = t.lastSeen;
        out.push_back(std::move(s));
    }
    return out;
}

std::optional<TargetState> ImageTracker::targetState(std::string_view name) const {
    for (TargetState& s : trackedTargets()) {
        if (s.name == name) {
            return std::move(s);
        }
    }
    return std::nullopt;
}

const FrameStats& ImageTracker::lastFrameStats() const {
    return impl_->stats;
}

}  // namespace tracker
