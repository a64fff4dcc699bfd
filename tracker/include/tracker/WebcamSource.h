#pragma once

#include <memory>

#include "tracker/CameraSource.h"

namespace tracker {

struct WebcamOptions {
    int device = 0;
    int width = 640;
    int height = 480;
    double fps = 30.0;
    // Asked of the driver where it offers it; refusal is logged, not an error.
    bool continuousAutofocus = true;
    // Used for the intrinsics until the app supplies calibrated ones.
    double fieldOfViewDegrees = 60.0;
};

// A live camera through OpenCV's video capture. Frames are grabbed on a thread of its own so
// nextFrame() always returns the newest one.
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
