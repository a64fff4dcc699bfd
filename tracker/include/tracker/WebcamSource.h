#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "tracker/CameraSource.h"

namespace tracker {

struct WebcamOptions {
    int device = 0;
    // A device node (such as a stable /dev/v4l/by-id/ name) or a stream to open instead of
    // `device`; empty for the index.
    std::string path;
    int width = 640;
    int height = 480;
    double fps = 30.0;
    // Asked of the driver where it offers it; refusal is logged, not an error.
    bool continuousAutofocus = true;
    // The camera's calibration, for the picture size it was made at; scaled to the size the
    // camera delivers. Not valid: a pinhole of `fieldOfViewDegrees`.
    Intrinsics intrinsics;
    double fieldOfViewDegrees = 60.0;
    // A read that brings no frame is tried again after this long; after this many in a row
    // (about two seconds) the camera counts as lost (unplugged, taken by another program) and
    // the source stops.
    std::chrono::milliseconds retryDelay{20};
    int failuresBeforeLost = 100;
};

// A live camera through OpenCV's video capture. Frames are grabbed on a thread of its own so
// nextFrame() always returns the newest one. A camera that stops delivering is reported once,
// and when it is lost the source stops: running() turns false and, once the last frame it
// delivered has been handed out, nextFrame() returns nothing.
class WebcamSource : public CameraSource {
  public:
    explicit WebcamSource(WebcamOptions options = {});
    ~WebcamSource() override;

    bool start() override;
    void stop() override;
    bool running() const override;
    std::optional<Frame> nextFrame() override;
    Intrinsics intrinsics() const override;

    // Asks the running camera for continuous autofocus (or fixed focus); false when it is not
    // running or the driver refuses.
    bool setContinuousAutofocus(bool on);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tracker
