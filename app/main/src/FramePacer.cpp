#include "app/main/FramePacer.h"

#include <algorithm>
#include <thread>

namespace globelens {

FramePacer::FramePacer(double fps)
    : period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / fps))),
      next_(std::chrono::steady_clock::now()) {}

void FramePacer::waitForNextFrame(const std::atomic<bool>& stop) {
    next_ += period_;
    while (!stop) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= next_)
            return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(next_ - now, kStopCheck));
    }
}

}  // namespace globelens
