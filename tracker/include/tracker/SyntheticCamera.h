#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tracker/CameraSource.h"
#include "tracker/Pose.h"

namespace tracker {

// Picture degradations of one synthetic frame.
struct SyntheticEffects {
    double noiseSigma = 0.0;  // Gaussian noise, grey levels
    double blurSigma = 0.0;   // Gaussian defocus, pixels
    double motionBlurPixels = 0.0;
    double motionBlurAngleDegrees = 0.0;
    double gain = 1.0;  // brightness factor
    double bias = 0.0;  // brightness offset, grey levels
    // Brightness falls off linearly across the frame by this share (uneven lighting).
    double shading = 0.0;
};

struct SyntheticCameraOptions {
    int width = 640;
    int height = 480;
    // Not valid: 60 degrees horizontal field of view.
    Intrinsics intrinsics;
    double fps = 30.0;
    std::uint64_t seed = 1;
    // nextFrame() ends after this many frames; 0 runs on.
    std::uint64_t frameCount = 0;
    // On, nextFrame() hands out at most `fps` frames a second of the wall clock, as a webcam
    // does, and nothing in between; off, a frame every call (deterministic runs).
    bool paced = false;
};

// Renders target pictures under pose paths, for tests, benchmarks and demos without a camera.
// render() depends only on the frame index, the scene and the seed.
class SyntheticCamera : public CameraSource {
  public:
    // Where the target is at a frame; nullopt hides it.
    using PosePath = std::function<std::optional<Pose>(std::uint64_t frameIndex)>;
    using EffectsPath = std::function<SyntheticEffects(std::uint64_t frameIndex)>;

    explicit SyntheticCamera(SyntheticCameraOptions options = {});

    // `sphereRadius` 0 keeps the picture flat; otherwise it is wrapped onto a sphere of that
    // radius (metres) that touches the pose's target plane at the picture centre and bulges
    // toward the camera, as on a globe. Targets are drawn in the order added.
    void addTarget(Image picture, double widthMetres, PosePath path, double sphereRadius = 0.0);
    // Stretched over the whole frame; a flat grey frame without one.
    void setBackground(Image background);
    void setEffects(const SyntheticEffects& effects);
    void setEffectsPath(EffectsPath path);

    Frame render(std::uint64_t frameIndex) const;
    // Where a target point (metres, target coordinates of the flat picture) lands in the frame
    // for the target's pose at that frame, taking the sphere into account.
    std::optional<std::array<double, 2>> project(std::size_t target, std::uint64_t frameIndex,
                                                 double x, double y) const;

    bool start() override;
    void stop() override;
    bool running() const override;
    std::optional<Frame> nextFrame() override;
    Intrinsics intrinsics() const override;
    void seek(std::uint64_t frameIndex) { next_ = frameIndex; }
    // The index the next frame delivered will have (one past the latest).
    std::uint64_t nextFrameIndex() const { return next_; }

  private:
    struct Target {
        Image picture;  // RGB
        double widthMetres;
        PosePath path;
        double sphereRadius;
    };
    void drawTarget(const Target& target, const Pose& pose, Image& frame) const;

    SyntheticCameraOptions options_;
    std::vector<Target> targets_;
    Image background_;
    EffectsPath effects_;
    bool running_ = false;
    std::uint64_t next_ = 0;
    std::chrono::steady_clock::time_point due_{};
};

}  // namespace tracker
