#include "tracker/CameraSource.h"

#include "tracker/ImageIo.h"

namespace tracker {

std::shared_ptr<const Image> CameraSource::latestRgb() const {
    std::lock_guard lock(latestMutex_);
    return latest_;
}

void CameraSource::publish(const Frame& frame) {
    auto rgb =
        std::make_shared<const Image>(frame.image.format() == PixelFormat::Rgb8
                                          ? frame.image
                                          : convertImage(frame.image.view(), PixelFormat::Rgb8));
    std::lock_guard lock(latestMutex_);
    latest_ = std::move(rgb);
}

}  // namespace tracker
