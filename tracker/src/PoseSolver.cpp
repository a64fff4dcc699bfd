#include "PoseSolver.h"

#include <cmath>
#include <opencv2/calib3d.hpp>
#include <vector>

namespace tracker {
namespace {

// Reprojection errors within this factor of each other count as a tie.
constexpr double kAmbiguous = 1.5;

Pose toPose(const cv::Mat& rvec, const cv::Mat& tvec) {
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    Pose pose;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            pose.rotation[static_cast<std::size_t>(i * 3 + j)] = r(i, j);
        }
        pose.translation[static_cast<std::size_t>(i)] = tvec.at<double>(i);
    }
    return pose;
}

cv::Matx33d cameraMatrix(const Intrinsics& k) {
    return cv::Matx33d(k.fx, 0, k.cx, 0, k.fy, k.cy, 0, 0, 1);
}

// Frame pixels moved to where a lens without distortion would have shown them, so that the
// pinhole fits below hold; nothing to do (and nothing done) for an undistorted lens.
void undistortPixels(std::vector<cv::Point2d>& points, const Intrinsics& k) {
    if (!k.distorted() || points.empty()) {
        return;
    }
    const cv::Matx33d camera = cameraMatrix(k);
    std::vector<cv::Point2d> out;
    cv::undistortPoints(
        points, out, camera, k.distortion, cv::noArray(), camera,
        cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 1e-8));
    points = std::move(out);
}

// Below this many correspondences a PnP on them is not trusted.
constexpr std::size_t kMinSpherePoints = 8;
// A point this far off the sphere fit is left out; the fit must end within this on average.
constexpr double kSphereOutlierPixels = 3.0;
constexpr double kSphereFitPixels = 1.5;

}  // namespace

std::optional<Pose> solveSpherePose(const std::vector<cv::Point2f>& picture,
                                    const std::vector<cv::Point2f>& frame, const TargetData& target,
                                    const Intrinsics& intrinsics, const std::vector<Pose>& starts,
                                    double radius) {
    if (radius <= 0.0 || picture.size() != frame.size() || picture.size() < kMinSpherePoints ||
        target.pictureWidth <= 0) {
        return std::nullopt;
    }
    const double metresPerPixel = target.widthMetres / target.pictureWidth;
    std::vector<cv::Point3d> allObject;
    std::vector<cv::Point2d> allImage;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        allObject.push_back(
            wrapOntoSphere((picture[i].x - 0.5 * target.pictureWidth) * metresPerPixel,
                           (picture[i].y - 0.5 * target.pictureHeight) * metresPerPixel, radius));
        allImage.emplace_back(frame[i].x, frame[i].y);
    }
    undistortPixels(allImage, intrinsics);
    const cv::Matx33d k = cameraMatrix(intrinsics);
    std::optional<Pose> best;
    double bestRms = kSphereFitPixels;
    for (const Pose& start : starts) {
        std::vector<cv::Point3d> object = allObject;
        std::vector<cv::Point2d> image = allImage;
        cv::Matx33d r;
        for (int i = 0; i < 9; ++i) {
            r.val[i] = start.rotation[static_cast<std::size_t>(i)];
        }
        cv::Mat startR, startT = (cv::Mat_<double>(3, 1) << start.translation[0],
                                  start.translation[1], start.translation[2]);
        cv::Rodrigues(r, startR);
        // Least squares do not forgive a point that slid off its place: fit, drop the points
        // far off the fit, fit the rest again from the start.
        for (int pass = 0; pass < 2; ++pass) {
            cv::Mat rvec = startR.clone(), tvec = startT.clone();
            cv::solvePnPRefineLM(object, image, k, cv::noArray(), rvec, tvec);
            if (!(tvec.at<double>(2) > 0.0) || !cv::checkRange(rvec) || !cv::checkRange(tvec)) {
                break;
            }
            std::vector<cv::Point2d> projected;
            cv::projectPoints(object, rvec, tvec, k, cv::noArray(), projected);
            std::vector<cv::Point3d> keptObject;
            std::vector<cv::Point2d> keptImage;
            double squares = 0.0;
            for (std::size_t i = 0; i < object.size(); ++i) {
                const double e = cv::norm(projected[i] - image[i]);
                squares += e * e;
                if (e <= kSphereOutlierPixels) {
                    keptObject.push_back(object[i]);
                    keptImage.push_back(image[i]);
                }
            }
            if (keptObject.size() == object.size()) {
                const double rms = std::sqrt(squares / static_cast<double>(object.size()));
                if (rms < bestRms) {
                    bestRms = rms;
                    best = toPose(rvec, tvec);
                }
                break;
            }
            if (keptObject.size() < kMinSpherePoints) {
                break;
            }
            object = std::move(keptObject);
            image = std::move(keptImage);
        }
    }
    return best;
}

std::optional<cv::Matx33d> undistortedHomography(const std::vector<cv::Point2f>& picture,
                                                 const std::vector<cv::Point2f>& frame,
                                                 const Intrinsics& intrinsics) {
    if (picture.size() != frame.size() || picture.size() < 4) {
        return std::nullopt;
    }
    std::vector<cv::Point2d> pixels(frame.begin(), frame.end());
    undistortPixels(pixels, intrinsics);
    const std::vector<cv::Point2d> from(picture.begin(), picture.end());
    const cv::Mat h = cv::findHomography(from, pixels, cv::RANSAC, 3.0);
    if (h.empty()) {
        return std::nullopt;
    }
    return cv::Matx33d(h);
}

cv::Point2d undistortedPixel(cv::Point2f p, const Intrinsics& intrinsics) {
    std::vector<cv::Point2d> pixel{{p.x, p.y}};
    undistortPixels(pixel, intrinsics);
    return pixel[0];
}

Intrinsics withoutDistortion(Intrinsics intrinsics) {
    intrinsics.distortion.clear();
    return intrinsics;
}

std::optional<cv::Point2f> pictureAtFramePoint(cv::Point2f p, const Pose& pose,
                                               const TargetData& target,
                                               const Intrinsics& intrinsics, double radius) {
    if (radius <= 0.0 || target.pictureWidth <= 0) {
        return std::nullopt;
    }
    const cv::Point2d pixel = undistortedPixel(p, intrinsics);
    // The ray through the pixel, in camera coordinates.
    cv::Vec3d ray((pixel.x - intrinsics.cx) / intrinsics.fx,
                  (pixel.y - intrinsics.cy) / intrinsics.fy, 1.0);
    ray /= cv::norm(ray);
    const Vec3 c = pose.apply({0.0, 0.0, radius});
    const cv::Vec3d centre(c[0], c[1], c[2]);
    const double along = ray.dot(centre);
    const double discriminant = along * along - (centre.dot(centre) - radius * radius);
    if (discriminant < 0.0) {
        return std::nullopt;
    }
    const double distance = along - std::sqrt(discriminant);
    if (!(distance > 0.0)) {
        return std::nullopt;
    }
    const cv::Vec3d hit = ray * distance;
    const Vec3 onSphere = pose.inverse().apply({hit[0], hit[1], hit[2]});
    // Unwrap: arc length from the tangent point along the surface, in the hit's direction.
    const double sideways = std::hypot(onSphere[0], onSphere[1]);
    const double arc = radius * std::atan2(sideways, radius - onSphere[2]);
    const double scale = sideways > 1e-12 ? arc / sideways : 1.0;
    const double pixelsPerMetre = target.pictureWidth / target.widthMetres;
    const cv::Point2f out(
        static_cast<float>(onSphere[0] * scale * pixelsPerMetre + 0.5 * target.pictureWidth),
        static_cast<float>(onSphere[1] * scale * pixelsPerMetre + 0.5 * target.pictureHeight));
    if (out.x < 0 || out.y < 0 || out.x > target.pictureWidth || out.y > target.pictureHeight) {
        return std::nullopt;
    }
    return out;
}

cv::Point3d wrapOntoSphere(double x, double y, double radius) {
    const double rho = std::hypot(x, y);
    if (radius <= 0.0 || rho < 1e-12) {
        return {x, y, 0.0};
    }
    const double theta = rho / radius;
    const double s = radius * std::sin(theta) / rho;
    return {x * s, y * s, radius * (1.0 - std::cos(theta))};
}

namespace {

// A 5x5 grid over the picture (metres, flat) and where the homography puts it in the frame,
// undistorted.
bool homographyGrid(const cv::Matx33d& h, const TargetData& target, const Intrinsics& intrinsics,
                    std::vector<cv::Point3d>& object, std::vector<cv::Point2d>& image) {
    const double w = target.widthMetres;
    const double ht = target.heightMetres();
    constexpr int kGrid = 5;
    for (int iy = 0; iy < kGrid; ++iy) {
        for (int ix = 0; ix < kGrid; ++ix) {
            const double u = double(ix) / (kGrid - 1), v = double(iy) / (kGrid - 1);
            const cv::Vec3d p =
                h * cv::Vec3d(u * target.pictureWidth, v * target.pictureHeight, 1.0);
            if (!(p[2] > 0.0)) {
                return false;
            }
            image.emplace_back(p[0] / p[2], p[1] / p[2]);
            object.emplace_back((u - 0.5) * w, (v - 0.5) * ht, 0.0);
        }
    }
    undistortPixels(image, intrinsics);
    return true;
}

// The planar poses that fit the homography (IPPE gives up to two), with their errors.
std::vector<std::pair<Pose, double>> planarSolutions(const cv::Matx33d& h, const TargetData& target,
                                                     const Intrinsics& intrinsics) {
    std::vector<cv::Point3d> object;
    std::vector<cv::Point2d> image;
    if (!homographyGrid(h, target, intrinsics, object, image)) {
        return {};
    }
    std::vector<cv::Mat> rvecs, tvecs;
    cv::Mat errors;
    const int count =
        cv::solvePnPGeneric(object, image, cameraMatrix(intrinsics), cv::noArray(), rvecs, tvecs,
                            false, cv::SOLVEPNP_IPPE, cv::noArray(), cv::noArray(), errors);
    std::vector<std::pair<Pose, double>> out;
    for (int i = 0; i < count; ++i) {
        if (tvecs[static_cast<std::size_t>(i)].at<double>(2) > 0.0) {
            out.emplace_back(
                toPose(rvecs[static_cast<std::size_t>(i)], tvecs[static_cast<std::size_t>(i)]),
                errors.empty() ? 0.0 : errors.at<double>(i));
        }
    }
    return out;
}

}  // namespace

std::vector<Pose> planarPoses(const cv::Matx33d& h, const TargetData& target,
                              const Intrinsics& intrinsics) {
    std::vector<Pose> out;
    for (const auto& [pose, error] : planarSolutions(h, target, intrinsics)) {
        out.push_back(pose);
    }
    return out;
}

std::optional<Pose> solvePose(const cv::Matx33d& h, const TargetData& target,
                              const Intrinsics& intrinsics, const Pose* previous,
                              double surfaceRadius) {
    std::optional<Pose> best;
    double bestError = 0.0;
    for (const auto& [candidate, error] : planarSolutions(h, target, intrinsics)) {
        if (!best) {
            best = candidate;
            bestError = error;
            continue;
        }
        const bool tie =
            error < kAmbiguous * bestError + 1e-9 && bestError < kAmbiguous * error + 1e-9;
        if (tie && previous != nullptr) {
            if (rotationDifferenceDegrees(candidate, *previous) <
                rotationDifferenceDegrees(*best, *previous)) {
                best = candidate;
                bestError = error;
            }
        } else if (error < bestError) {
            best = candidate;
            bestError = error;
        }
    }
    if (best && surfaceRadius > 0.0) {
        // The homography stands for the wrapped picture well enough to take its grid points as
        // views of the wrapped points; refine the flat solution against those.
        std::vector<cv::Point3d> object;
        std::vector<cv::Point2d> image;
        homographyGrid(h, target, intrinsics, object, image);
        const cv::Matx33d k = cameraMatrix(intrinsics);
        std::vector<cv::Point3d> wrapped;
        for (const cv::Point3d& p : object) {
            wrapped.push_back(wrapOntoSphere(p.x, p.y, surfaceRadius));
        }
        cv::Matx33d r;
        for (int i = 0; i < 9; ++i) {
            r.val[i] = best->rotation[static_cast<std::size_t>(i)];
        }
        cv::Mat rvec, tvec = (cv::Mat_<double>(3, 1) << best->translation[0], best->translation[1],
                              best->translation[2]);
        cv::Rodrigues(r, rvec);
        cv::solvePnPRefineLM(wrapped, image, k, cv::noArray(), rvec, tvec);
        if (tvec.at<double>(2) > 0.0) {
            best = toPose(rvec, tvec);
        }
    }
    return best;
}

}  // namespace tracker
