#include "PoseSolver.h"

#include <opencv2/calib3d.hpp>
#include <vector>

namespace tracker {

std::optional<Pose> solvePose(const cv::Matx33d& h, const TargetData& target,
                              const Intrinsics& intrinsics) {
    const double w = target.widthMetres;
    const double ht = target.heightMetres();
    std::vector<cv::Point3d> object;
    std::vector<cv::Point2d> image;
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            const double u = 0.5 * ix, v = 0.5 * iy;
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
    cv::Vec3d rvec, tvec;
    if (!cv::solvePnP(object, image, k, cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE)) {
        return std::nullopt;
    }
    if (!(tvec[2] > 0.0)) {
        return std::nullopt;
    }
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    Pose pose;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            pose.rotation[static_cast<std::size_t>(i * 3 + j)] = r(i, j);
        }
        pose.translation[static_cast<std::size_t>(i)] = tvec[i];
    }
    return pose;
}

}  // namespace tracker
