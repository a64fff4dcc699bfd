#include "QuadCheck.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace tracker {

std::optional<std::array<cv::Point2d, 4>> projectCorners(const cv::Matx33d& h, int w, int hgt) {
    std::array<cv::Point2d, 4> out;
    const cv::Vec3d corners[4] = {
        {0, 0, 1}, {double(w), 0, 1}, {double(w), double(hgt), 1}, {0, double(hgt), 1}};
    for (int i = 0; i < 4; ++i) {
        const cv::Vec3d p = h * corners[i];
        if (!(p[2] > 1e-9) || !std::isfinite(p[0]) || !std::isfinite(p[1])) {
            return std::nullopt;
        }
        out[static_cast<std::size_t>(i)] = cv::Point2d(p[0] / p[2], p[1] / p[2]);
    }
    return out;
}

bool plausibleQuad(const std::array<cv::Point2d, 4>& c, cv::Size frame) {
    double area2 = 0.0;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d& a = c[static_cast<std::size_t>(i)];
        const cv::Point2d& b = c[static_cast<std::size_t>((i + 1) % 4)];
        const cv::Point2d& n = c[static_cast<std::size_t>((i + 2) % 4)];
        const cv::Point2d e1 = b - a, e2 = n - b;
        const double l1 = std::hypot(e1.x, e1.y), l2 = std::hypot(e2.x, e2.y);
        if (l1 < 8.0 || l2 < 8.0) {
            return false;
        }
        // Corners run clockwise on screen (y down); every turn must agree and none be sharp.
        const double sine = (e1.x * e2.y - e1.y * e2.x) / (l1 * l2);
        if (sine < 0.3) {
            return false;
        }
        area2 += a.x * b.y - b.x * a.y;
    }
    const double area = 0.5 * area2;
    const double frameArea = double(frame.width) * frame.height;
    if (area < 0.004 * frameArea || area > 16.0 * frameArea) {
        return false;
    }
    const double top = cv::norm(c[1] - c[0]), bottom = cv::norm(c[2] - c[3]);
    const double left = cv::norm(c[3] - c[0]), right = cv::norm(c[2] - c[1]);
    const double ratioX = std::max(top, bottom) / std::min(top, bottom);
    const double ratioY = std::max(left, right) / std::min(left, right);
    return ratioX < 4.0 && ratioY < 4.0;
}

namespace {

std::vector<cv::Point2f> polygon(const std::array<cv::Point2d, 4>& c) {
    std::vector<cv::Point2f> quad;
    for (const auto& p : c) {
        quad.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    return quad;
}

}  // namespace

double overlapShare(const std::array<cv::Point2d, 4>& a, const std::array<cv::Point2d, 4>& b) {
    const std::vector<cv::Point2f> pa = polygon(a), pb = polygon(b);
    const double smaller = std::min(std::abs(cv::contourArea(pa)), std::abs(cv::contourArea(pb)));
    if (smaller <= 0.0) {
        return 0.0;
    }
    std::vector<cv::Point2f> inside;
    const float overlap = cv::intersectConvexConvex(pa, pb, inside, true);
    return std::clamp(overlap / smaller, 0.0, 1.0);
}

double visibleShare(const std::array<cv::Point2d, 4>& c, cv::Size frame) {
    const std::vector<cv::Point2f> quad = polygon(c);
    const double area = std::abs(cv::contourArea(quad));
    if (area <= 0.0) {
        return 0.0;
    }
    const std::vector<cv::Point2f> rect{{0, 0},
                                        {float(frame.width), 0},
                                        {float(frame.width), float(frame.height)},
                                        {0, float(frame.height)}};
    std::vector<cv::Point2f> inside;
    const float overlap = cv::intersectConvexConvex(quad, rect, inside, true);
    return std::clamp(overlap / area, 0.0, 1.0);
}

}  // namespace tracker
