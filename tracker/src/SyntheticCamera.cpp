#include "tracker/SyntheticCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

#include "CvBridge.h"
#include "tracker/ImageIo.h"

namespace tracker {
namespace {

struct Geometry {
    const Pose& pose;
    const Intrinsics& k;
    double width;
    double height;
    double radius;  // 0 = flat

    // Target point of the flat picture (metres) onto the surface, in target coordinates.
    Vec3 surface(double x, double y) const {
        if (radius <= 0.0) {
            return {x, y, 0.0};
        }
        const double rho = std::hypot(x, y);
        if (rho < 1e-12) {
            return {0.0, 0.0, 0.0};
        }
        const double theta = rho / radius;
        const double s = radius * std::sin(theta) / rho;
        return {x * s, y * s, radius * (1.0 - std::cos(theta))};
    }
    std::optional<cv::Point2d> project(double x, double y) const {
        const Vec3 c = pose.apply(surface(x, y));
        if (c[2] <= 1e-6) {
            return std::nullopt;
        }
        return cv::Point2d(k.fx * c[0] / c[2] + k.cx, k.fy * c[1] / c[2] + k.cy);
    }
};

// Shrinks the picture to about the size it has in the frame, so that sampling it behaves
// like a camera integrating light rather than aliasing.
void mipmap(const cv::Mat& picture, double projectedWidth, double projectedHeight, cv::Mat& out) {
    const double factor = std::sqrt(std::max(projectedWidth, 1.0) * std::max(projectedHeight, 1.0) /
                                    (double(picture.cols) * picture.rows));
    if (factor >= 0.7) {
        out = picture;
        return;
    }
    const double scale = std::max(factor * 1.2, 4.0 / std::min(picture.cols, picture.rows));
    cv::resize(picture, out, cv::Size(), scale, scale, cv::INTER_AREA);
}

// The frame pixels a warp of the outline (minX..maxX, minY..maxY) can touch, with `pad` pixels
// to spare each way for the interpolation's reach, within a frame of `size`.
cv::Rect paddedBox(double minX, double minY, double maxX, double maxY, int pad, cv::Size size) {
    return cv::Rect(cv::Point(static_cast<int>(std::floor(minX)) - pad,
                              static_cast<int>(std::floor(minY)) - pad),
                    cv::Point(static_cast<int>(std::ceil(maxX)) + pad + 1,
                              static_cast<int>(std::ceil(maxY)) + pad + 1)) &
           cv::Rect(cv::Point(0, 0), size);
}

}  // namespace

SyntheticCamera::SyntheticCamera(SyntheticCameraOptions options) : options_(options) {
    if (!options_.intrinsics.valid()) {
        options_.intrinsics = Intrinsics::fromFieldOfView(options_.width, options_.height, 60.0);
    }
}

void SyntheticCamera::addTarget(Image picture, double widthMetres, PosePath path,
                                double sphereRadius) {
    if (picture.format() != PixelFormat::Rgb8) {
        picture = convertImage(picture.view(), PixelFormat::Rgb8);
    }
    targets_.push_back(Target{std::move(picture), widthMetres, std::move(path), sphereRadius});
}

void SyntheticCamera::setBackground(Image background) {
    background_ = Image();
    if (background.empty()) {
        return;
    }
    const Image rgb = background.format() == PixelFormat::Rgb8
                          ? std::move(background)
                          : convertImage(background.view(), PixelFormat::Rgb8);
    background_ = resizeImage(rgb.view(), options_.width, options_.height);
}

void SyntheticCamera::setEffects(const SyntheticEffects& effects) {
    effects_ = [effects](std::uint64_t) { return effects; };
}

void SyntheticCamera::setEffectsPath(EffectsPath path) {
    effects_ = std::move(path);
}

void SyntheticCamera::drawTarget(const Target& target, const Pose& pose, Image& frame) const {
    const cv::Mat picture = wrapView(target.picture.view());
    const double w = target.widthMetres;
    const double h = w * picture.rows / picture.cols;
    const Geometry g{pose, options_.intrinsics, w, h, target.sphereRadius};
    cv::Mat out = wrapView(frame.view());

    // Outline in the frame, sampled along the picture's border.
    std::vector<cv::Point2d> outline;
    constexpr int kSteps = 24;
    for (int i = 0; i < 4 * kSteps; ++i) {
        const int side = i / kSteps;
        const double t = double(i % kSteps) / kSteps;
        const double u = side == 0 ? t : side == 1 ? 1.0 : side == 2 ? 1.0 - t : 0.0;
        const double v = side == 0 ? 0.0 : side == 1 ? t : side == 2 ? 1.0 : 1.0 - t;
        const auto p = g.project((u - 0.5) * w, (v - 0.5) * h);
        if (!p) {
            return;  // partly behind the camera: not drawn
        }
        outline.push_back(*p);
    }
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const auto& p : outline) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double projectedWidth = 0.5 * (cv::norm(outline[kSteps] - outline[0]) +
                                         cv::norm(outline[2 * kSteps] - outline[3 * kSteps]));
    const double projectedHeight = 0.5 * (cv::norm(outline[3 * kSteps] - outline[0]) +
                                          cv::norm(outline[2 * kSteps] - outline[kSteps]));
    cv::Mat source;
    mipmap(picture, projectedWidth, projectedHeight, source);
    // Pixels of `source` per target metre.
    const double su = source.cols / w, sv = source.rows / h;

    if (target.sphereRadius <= 0.0) {
        // Flat: one homography from source pixels to frame pixels.
        const auto& r = pose.rotation;
        const auto& t = pose.translation;
        const cv::Matx33d k(g.k.fx, 0, g.k.cx, 0, g.k.fy, g.k.cy, 0, 0, 1);
        const cv::Matx33d rt(r[0], r[1], t[0], r[3], r[4], t[1], r[6], r[7], t[2]);
        const cv::Matx33d fromPixels(1.0 / su, 0, -0.5 * w, 0, 1.0 / sv, -0.5 * h, 0, 0, 1);
        const cv::Matx33d toFrame = k * rt * fromPixels;
        // Only the pixels within the target's outline change: the warp is made there alone,
        // through the same inverse as a warp of the whole frame, shifted to the region's
        // corner (the same pixels, at a fraction of the cost).
        const cv::Rect box = paddedBox(minX, minY, maxX, maxY, 2, out.size());
        if (box.empty()) {
            return;
        }
        cv::Mat inverse;
        cv::invert(cv::Mat(toFrame), inverse);
        const cv::Mat shift = (cv::Mat_<double>(3, 3) << 1, 0, box.x, 0, 1, box.y, 0, 0, 1);
        cv::Mat region = out(box);
        cv::warpPerspective(source, region, inverse * shift, region.size(),
                            cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_TRANSPARENT);
        return;
    }

    // Curved: cast a ray per frame pixel onto the sphere and unwrap the hit to the picture.
    const cv::Rect box = paddedBox(minX, minY, maxX, maxY, 1, out.size());
    if (box.empty()) {
        return;
    }
    const Pose inverse = pose.inverse();
    const Vec3 origin = inverse.translation;
    const double radius = target.sphereRadius;
    const Vec3 centre{0.0, 0.0, radius};
    const Vec3 oc{origin[0] - centre[0], origin[1] - centre[1], origin[2] - centre[2]};
    const double c = oc[0] * oc[0] + oc[1] * oc[1] + oc[2] * oc[2] - radius * radius;
    const auto& ri = inverse.rotation;
    cv::Mat mapX(box.size(), CV_32F), mapY(box.size(), CV_32F);
    for (int y = 0; y < box.height; ++y) {
        float* mx = mapX.ptr<float>(y);
        float* my = mapY.ptr<float>(y);
        const double ny = (box.y + y - g.k.cy) / g.k.fy;
        for (int x = 0; x < box.width; ++x) {
            mx[x] = -1e6f;
            my[x] = -1e6f;
            const double nx = (box.x + x - g.k.cx) / g.k.fx;
            const Vec3 d{ri[0] * nx + ri[1] * ny + ri[2], ri[3] * nx + ri[4] * ny + ri[5],
                         ri[6] * nx + ri[7] * ny + ri[8]};
            const double a = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            const double b = 2.0 * (d[0] * oc[0] + d[1] * oc[1] + d[2] * oc[2]);
            const double disc = b * b - 4.0 * a * c;
            if (disc < 0.0) {
                continue;
            }
            const double s = (-b - std::sqrt(disc)) / (2.0 * a);
            if (s <= 0.0) {
                continue;
            }
            const double px = origin[0] + s * d[0], py = origin[1] + s * d[1],
                         pz = origin[2] + s * d[2];
            const double rho = std::hypot(px, py);
            const double theta = std::atan2(rho, radius - pz);
            if (theta > std::numbers::pi / 2) {
                continue;
            }
            const double arc = radius * theta;
            const double fx = rho > 1e-12 ? px * arc / rho : 0.0;
            const double fy = rho > 1e-12 ? py * arc / rho : 0.0;
            const double u = (fx + 0.5 * w) * su;
            const double v = (fy + 0.5 * h) * sv;
            if (u < 0.0 || v < 0.0 || u > source.cols - 1.0 || v > source.rows - 1.0) {
                continue;
            }
            mx[x] = static_cast<float>(u);
            my[x] = static_cast<float>(v);
        }
    }
    cv::Mat region = out(box);
    cv::remap(source, region, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
}

Frame SyntheticCamera::render(std::uint64_t index) const {
    Frame frame;
    frame.index = index;
    frame.timestamp = static_cast<double>(index) / options_.fps;
    if (background_.empty()) {
        frame.image = Image(options_.width, options_.height, PixelFormat::Rgb8);
        std::fill(frame.image.data(), frame.image.data() + frame.image.byteCount(), 128);
    } else {
        frame.image = background_;
    }
    for (const Target& target : targets_) {
        if (const std::optional<Pose> pose = target.path ? target.path(index) : std::nullopt) {
            drawTarget(target, *pose, frame.image);
        }
    }
    const SyntheticEffects e = effects_ ? effects_(index) : SyntheticEffects{};
    cv::Mat pixels = wrapView(frame.image.view());
    if (e.blurSigma > 0.0) {
        cv::GaussianBlur(pixels, pixels, cv::Size(), e.blurSigma, e.blurSigma);
    }
    if (e.motionBlurPixels >= 1.0) {
        const int size = static_cast<int>(std::ceil(e.motionBlurPixels)) | 1;
        cv::Mat kernel(size, size, CV_32F, cv::Scalar(0));
        const double a = e.motionBlurAngleDegrees * std::numbers::pi / 180.0;
        const cv::Point2d centre(size / 2, size / 2);
        const cv::Point2d half(std::cos(a) * e.motionBlurPixels / 2,
                               std::sin(a) * e.motionBlurPixels / 2);
        cv::line(kernel, centre - half, centre + half, cv::Scalar(1.0), 1, cv::LINE_AA);
        kernel /= cv::sum(kernel)[0];
        cv::filter2D(pixels, pixels, -1, kernel);
    }
    if (e.gain != 1.0 || e.bias != 0.0 || e.shading != 0.0 || e.noiseSigma > 0.0) {
        cv::Mat light;
        pixels.convertTo(light, CV_32FC3, e.gain, e.bias);
        if (e.shading != 0.0) {
            for (int y = 0; y < light.rows; ++y) {
                auto* row = light.ptr<cv::Vec3f>(y);
                for (int x = 0; x < light.cols; ++x) {
                    row[x] *= static_cast<float>(1.0 - e.shading * x / light.cols);
                }
            }
        }
        if (e.noiseSigma > 0.0) {
            cv::RNG random(options_.seed * 0x9E3779B97F4A7C15ull + index + 1);
            cv::Mat noise(light.size(), CV_32FC3);
            random.fill(noise, cv::RNG::NORMAL, 0.0, e.noiseSigma);
            light += noise;
        }
        light.convertTo(pixels, CV_8UC3);
    }
    return frame;
}

std::optional<std::array<double, 2>> SyntheticCamera::project(std::size_t target,
                                                              std::uint64_t index, double x,
                                                              double y) const {
    if (target >= targets_.size() || !targets_[target].path) {
        return std::nullopt;
    }
    const std::optional<Pose> pose = targets_[target].path(index);
    if (!pose) {
        return std::nullopt;
    }
    const Target& t = targets_[target];
    const Geometry g{*pose, options_.intrinsics, t.widthMetres,
                     t.widthMetres * t.picture.height() / t.picture.width(), t.sphereRadius};
    const auto p = g.project(x, y);
    if (!p) {
        return std::nullopt;
    }
    return std::array<double, 2>{p->x, p->y};
}

bool SyntheticCamera::start() {
    running_ = true;
    return true;
}

void SyntheticCamera::stop() {
    running_ = false;
}

bool SyntheticCamera::running() const {
    return running_;
}

std::optional<Frame> SyntheticCamera::nextFrame() {
    if (!running_) {
        return std::nullopt;
    }
    if (options_.frameCount != 0 && next_ >= options_.frameCount) {
        running_ = false;  // ended, as a recording does
        return std::nullopt;
    }
    if (options_.paced && options_.fps > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now < due_)
            return std::nullopt;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / options_.fps));
        // The cadence holds, but a call late by more than a frame brings no burst after it.
        due_ = now - due_ < period ? due_ + period : now + period;
    }
    Frame frame = render(next_++);
    publish(frame);
    return frame;
}

Intrinsics SyntheticCamera::intrinsics() const {
    return options_.intrinsics;
}

}  // namespace tracker
