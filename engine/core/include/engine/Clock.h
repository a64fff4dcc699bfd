#pragma once

#include <chrono>

namespace engine {

// Source of frame deltas. The engine sums them into game time.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the previous frame; called once at the start of each frame.
    virtual double nextDelta() = 0;
    // Seconds since the clock was made, as the clock measures real time.
    virtual double realTime() const = 0;
};

// Fixed frame rate, no wall clock: tests and headless runs are deterministic.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(double fps = 60.0) : fps_(fps) {}
    double nextDelta() override {
        ++frames_;
        return 1.0 / fps_;
    }
    double realTime() const override { return static_cast<double>(frames_) / fps_; }
    double fps() const { return fps_; }

  private:
    double fps_;
    unsigned long long frames_ = 0;
};

// The wall clock, for windowed runs. A long stall counts as at most maxDelta seconds so that
// a hiccup does not fire a burst of physics steps.
class RealClock : public Clock {
  public:
    explicit RealClock(double maxDelta = 1.0 / 3.0)
        : maxDelta_(maxDelta), start_(Steady::now()), last_(start_) {}
    double nextDelta() override {
        const auto now = Steady::now();
        double d = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return d > maxDelta_ ? maxDelta_ : d;
    }
    double realTime() const override {
        return std::chrono::duration<double>(Steady::now() - start_).count();
    }

  private:
    using Steady = std::chrono::steady_clock;
    double maxDelta_;
    Steady::time_point start_;
    Steady::time_point last_;
};

}  // namespace engine
