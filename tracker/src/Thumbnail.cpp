#include "Thumbnail.h"

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "CvBridge.h"

namespace tracker {

Image makeThumbnail(const cv::Mat& grey, int width) {
    const int height =
        std::max(1, static_cast<int>(std::lround(grey.rows * double(width) / grey.cols)));
    cv::Mat small;
    cv::resize(grey, small, cv::Size(width, height), 0, 0, cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(), kThumbnailBlurSigma, kThumbnailBlurSigma);
    return imageFromMat(small);
}

namespace {

cv::Point2d project(const cv::Matx33d& h, double x, double y) {
    const cv::Vec3d p = h * cv::Vec3d(x, y, 1.0);
    return {p[0] / p[2], p[1] / p[2]};
}

// How the thumbnail's pixels are looked up in the frame: the pyramid level nearest its size
// and the homography from thumbnail pixels to that level.
struct Sampling {
    cv::Matx33d toPicture;  // thumbnail pixel centres onto picture pixels
    cv::Matx33d toFrame;
    cv::Matx33d toLevel;
    double span;  // the thumbnail's width in frame pixels
    const cv::Mat* source;
};

Sampling samplingFor(const std::vector<cv::Mat>& pyramid, const cv::Matx33d& pictureToFrame,
                     int pictureWidth, int pictureHeight, const Image& thumbnail) {
    const int tw = thumbnail.width();
    const int th = thumbnail.height();
    Sampling s;
    const double sx = double(pictureWidth) / tw;
    const double sy = double(pictureHeight) / th;
    s.toPicture = cv::Matx33d(sx, 0, 0.5 * sx - 0.5, 0, sy, 0.5 * sy - 0.5, 0, 0, 1);
    s.toFrame = pictureToFrame * s.toPicture;
    s.span = 0.5 * (cv::norm(project(s.toFrame, tw, 0) - project(s.toFrame, 0, 0)) +
                    cv::norm(project(s.toFrame, tw, th) - project(s.toFrame, 0, th)));
    int level = 0;
    while (level + 1 < static_cast<int>(pyramid.size()) &&
           s.span / std::pow(2.0, level + 1) >= 1.5 * tw) {
        ++level;
    }
    const double k = std::pow(0.5, level);
    s.toLevel = cv::Matx33d(k, 0, 0.5 * k - 0.5, 0, k, 0.5 * k - 0.5, 0, 0, 1) * s.toFrame;
    s.source = &pyramid[static_cast<std::size_t>(level)];
    return s;
}

}  // namespace

double thumbnailCorrelation(const std::vector<cv::Mat>& pyramid, const cv::Matx33d& pictureToFrame,
                            int pictureWidth, int pictureHeight, const Image& thumbnail) {
    if (pyramid.empty() || thumbnail.empty()) {
        return -1.0;
    }
    const int tw = thumbnail.width();
    const int th = thumbnail.height();
    const Sampling sampling =
        samplingFor(pyramid, pictureToFrame, pictureWidth, pictureHeight, thumbnail);
    const cv::Mat& source = *sampling.source;
    const cv::Matx33d& toLevel = sampling.toLevel;

    cv::Mat patch, valid;
    cv::warpPerspective(source, patch, cv::Mat(toLevel), cv::Size(tw, th),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
    const cv::Mat ones(source.size(), CV_8U, cv::Scalar(255));
    cv::warpPerspective(ones, valid, cv::Mat(toLevel), cv::Size(tw, th),
                        cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
    cv::GaussianBlur(patch, patch, cv::Size(), kThumbnailBlurSigma, kThumbnailBlurSigma);

    const cv::Mat reference = wrapView(thumbnail.view());
    double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
    int n = 0;
    // Skip a border row and column: the blur mixes in pixels from outside the target there.
    for (int y = 1; y + 1 < th; ++y) {
        const std::uint8_t* pa = patch.ptr<std::uint8_t>(y);
        const std::uint8_t* pb = reference.ptr<std::uint8_t>(y);
        const std::uint8_t* pv = valid.ptr<std::uint8_t>(y);
        for (int x = 1; x + 1 < tw; ++x) {
            if (pv[x] == 0 || pv[x - 1] == 0 || pv[x + 1] == 0) {
                continue;
            }
            const double va = pa[x], vb = pb[x];
            sumA += va;
            sumB += vb;
            sumAA += va * va;
            sumBB += vb * vb;
            sumAB += va * vb;
            ++n;
        }
    }
    if (n < (tw - 2) * (th - 2) * 0.4) {
        return -1.0;
    }
    const double covariance = sumAB - sumA * sumB / n;
    const double varianceA = sumAA - sumA * sumA / n;
    const double varianceB = sumBB - sumB * sumB / n;
    if (varianceA <= 1e-6 || varianceB <= 1e-6) {
        return 0.0;
    }
    return covariance / std::sqrt(varianceA * varianceB);
}

std::optional<AlignedThumbnail> alignThumbnail(const std::vector<cv::Mat>& pyramid,
                                               const cv::Matx33d& pictureToFrame, int pictureWidth,
                                               int pictureHeight, const Image& thumbnail,
                                               double maxShift) {
    if (pyramid.empty() || thumbnail.empty()) {
        return std::nullopt;
    }
    const int tw = thumbnail.width();
    const int th = thumbnail.height();
    const Sampling sampling =
        samplingFor(pyramid, pictureToFrame, pictureWidth, pictureHeight, thumbnail);
    const cv::Mat& source = *sampling.source;

    // The frame around the outline, a quarter of the thumbnail wider on every side, so that
    // the alignment can move.
    const int mx = tw / 4, my = th / 4;
    const cv::Matx33d margin(1, 0, -mx, 0, 1, -my, 0, 0, 1);
    cv::Mat patch;
    cv::warpPerspective(source, patch, cv::Mat(sampling.toLevel * margin),
                        cv::Size(tw + 2 * mx, th + 2 * my), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                        cv::BORDER_REPLICATE);
    cv::GaussianBlur(patch, patch, cv::Size(), kThumbnailBlurSigma, kThumbnailBlurSigma);
    const cv::Mat reference = wrapView(thumbnail.view());
    cv::Mat warp = (cv::Mat_<float>(3, 3) << 1, 0, mx, 0, 1, my, 0, 0, 1);
    try {
        cv::findTransformECC(
            reference, patch, warp, cv::MOTION_HOMOGRAPHY,
            cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 40, 1e-4),
            cv::noArray(), 1);
    } catch (const cv::Exception&) {
        return std::nullopt;  // did not converge
    }
    const cv::Matx33d refined =
        sampling.toFrame * margin * cv::Matx33d(warp) * sampling.toPicture.inv();
    // How far the corners moved against the outline's size.
    double moved = 0.0;
    const cv::Vec2d corners[4] = {{0, 0},
                                  {double(pictureWidth), 0},
                                  {double(pictureWidth), double(pictureHeight)},
                                  {0, double(pictureHeight)}};
    for (const cv::Vec2d& c : corners) {
        moved = std::max(
            moved, cv::norm(project(refined, c[0], c[1]) - project(pictureToFrame, c[0], c[1])));
    }
    if (!(moved <= maxShift * sampling.span)) {
        return std::nullopt;
    }
    const double correlation =
        thumbnailCorrelation(pyramid, refined, pictureWidth, pictureHeight, thumbnail);
    return AlignedThumbnail{refined, correlation};
}

}  // namespace tracker
