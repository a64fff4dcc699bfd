#pragma once

#include <array>
#include <opencv2/core.hpp>
#include <optional>

namespace tracker {

// The picture's corners (top-left, top-right, bottom-right, bottom-left) in the frame, or
// nullopt when a corner lies behind the camera.
std::optional<std::array<cv::Point2d, 4>> projectCorners(const cv::Matx33d& pictureToFrame,
                                                         int pictureWidth, int pictureHeight);

// Whether the homography can be a real view of a flat picture: convex, not mirrored, not
// degenerate, of a size the frame can show.
bool plausibleQuad(const std::array<cv::Point2d, 4>& corners, cv::Size frame);

// Share of the quad's area that lies inside the frame, 0..1.
double visibleShare(const std::array<cv::Point2d, 4>& corners, cv::Size frame);

// Area the two quads share, as a share of the smaller one's area, 0..1.
double overlapShare(const std::array<cv::Point2d, 4>& a, const std::array<cv::Point2d, 4>& b);

}  // namespace tracker
