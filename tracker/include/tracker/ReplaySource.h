#pragma once

#include <filesystem>
#include <memory>

#include "tracker/CameraSource.h"

namespace tracker {

struct ReplayOptions {
    // Frame rate for timestamps of a folder, or of a video that does not state one.
    double fps = 30.0;
    bool loop = false;
    Intrinsics intrinsics;
};

// Plays back a video file or a folder of pictures (PNG/JPEG, in file-name order).
// Timestamps are frame index / fps, so replays are repeatable.
class ReplaySource : public CameraSource {
  public:
    explicit ReplaySource(std::filesystem::path path, ReplayOptions options = {});
    ~ReplaySource() override;

    bool start() override;
    void stop() override;
    bool running() const override;
    std::optional<Frame> nextFrame() override;
    Intrinsics intrinsics() const override;
    // Playing a folder: the picture file of the last frame handed out; empty otherwise.
    std::filesystem::path lastPicture() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tracker
