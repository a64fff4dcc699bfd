#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "tracker/Frame.h"
#include "tracker/Intrinsics.h"

namespace tracker {

// Anything that delivers camera frames: a live camera, a recording, a synthetic scene.
class CameraSource {
  public:
    virtual ~CameraSource() = default;

    // False (with a log line) when the source cannot be opened.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;

    // The next frame. A live camera waits a little for one; nullopt when stopped, at the end
    // of a recording, or when nothing arrived in time.
    virtual std::optional<Frame> nextFrame() = 0;

    // The camera model when the source knows it; otherwise not valid.
    virtual Intrinsics intrinsics() const { return {}; }

    // The most recent frame as RGB, for display; empty before the first frame.
    std::shared_ptr<const Image> latestRgb() const;

  protected:
    // Sources call this with every frame they hand out.
    void publish(const Frame& frame);

  private:
    mutable std::mutex latestMutex_;
    std::shared_ptr<const Image> latest_;
};

}  // namespace tracker
