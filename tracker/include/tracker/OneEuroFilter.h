#pragma once

namespace tracker {

// Low-pass filter whose cut-off rises with speed: still values lose their jitter, fast
// motion keeps little lag.
class OneEuroFilter {
  public:
    struct Params {
        double minCutoff = 1.0;  // Hz at rest
        double beta = 0.0;       // cut-off gain per unit of speed
        double derivativeCutoff = 1.0;
    };

    OneEuroFilter() = default;
    explicit OneEuroFilter(Params params) : params_(params) {}

    // `dt` in seconds since the previous sample; the first sample passes unchanged.
    double filter(double value, double dt);
    void reset() { initialised_ = false; }
    bool initialised() const { return initialised_; }

  private:
    Params params_;
    bool initialised_ = false;
    double value_ = 0.0;
    double derivative_ = 0.0;
};

}  // namespace tracker
