#pragma once

#include <atomic>
#include <chrono>

namespace globelens {

// Keeps a run without a window at its frame rate on the wall clock. The wait between frames is
// cut short by a stop request (a signal), so even a slow rate ends at once.
class FramePacer {
  public:
    explicit FramePacer(double fps);

    // Waits until the next frame is due, or until `stop` is set, checking it at least every
    // kStopCheck.
    void waitForNextFrame(const std::atomic<bool>& stop);

    static constexpr std::chrono::milliseconds kStopCheck{50};

  private:
    std::chrono::steady_clock::duration period_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace globelens
