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

}  // namespace

cv::Point3d wrapOntoSphere(double x, double y, double radius) {
    const double rho = std::hypot(x, y);
    if (radius <= 0.0 || rho < 1e-12) {
        return {x, y, 0.0};
    }
    const double theta = rho / radius;
    const double s = radius * std::sin(theta) / rho;
    return {x * s, y * s, radius * (1.0 - std::cos(theta))};
}

std::optional<Pose> solvePose(const cv::Matx33d& h, const TargetData& target,
                              const Intrinsics& intrinsics, const Pose* previous,
                              double surfaceRadius) {
    const double w = target.widthMetres;
    const double ht = target.heightMetres();
    std::vector<cv::Point3d> object;
    std::vector<cv::Point2d> image;
    constexpr int kGrid = 5;
    for (int iy = 0; iy < kGrid; ++iy) {
        for (int ix = 0; ix < kGrid; ++ix) {
            const double u = double(ix) / (kGrid - 1), v = double(iy) / (kGrid - 1);
            const cv::Vec3d p =
                h * cv::Vec3d(u * target.pictureWidth, v * target.pictureHeight, 1.0);
            if (!(p[2] > 0.0)) {
                return std::nullopt;
            }
            image.emplace_back(p[0] / p[2], p[1] / p[2]);
            object.emplace_back((u - 0.5) * w, (v - 0.5) * ht, 0.0);
        }
    }
    const cv::Matx33d k(intrinsics.fx, 0, intrinsics.cx, 0, intrinsics.fy, intrinsics.cy, 0, 0, 1);
    std::vector<cv::Mat> rvecs, tvecs;
    cv::Mat errors;
    const int count = cv::solvePnPGeneric(object, image, k, cv::noArray(), rvecs, tvecs, false,
                                          cv::SOLVEPNP_IPPE, cv::noArray(), cv::noArray(), errors);
    std::optional<Pose> best;
    double bestError = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!(tvecs[static_cast<std::size_t>(i)].at<double>(2) > 0.0)) {
            continue;
        }
        const Pose candidate =
            toPose(rvecs[static_cast<std::size_t>(i)], tvecs[static_cast<std::size_t>(i)]);
        const double error = errors.empty() ? 0.0 : errors.at<double>(i);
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
