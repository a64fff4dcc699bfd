#include "tracker/OneEuroFilter.h"

#include <cmath>
#include <numbers>

namespace tracker {
namespace {

double smoothingFactor(double cutoff, double dt) {
    const double tau = 1.0 / (2.0 * std::numbers::pi * cutoff);
    return 1.0 / (1.0 + tau / dt);
}

}  // namespace

double OneEuroFilter::filter(double value, double dt) {
    if (!initialised_ || !(dt > 0.0)) {
        if (!initialised_) {
            value_ = value;
            derivative_ = 0.0;
            initialised_ = true;
        }
        return value_;
    }
    const double rawDerivative = (value - value_) / dt;
    const double aD = smoothingFactor(params_.derivativeCutoff, dt);
    derivative_ += aD * (rawDerivative - derivative_);
    const double cutoff = params_.minCutoff + params_.beta * std::abs(derivative_);
    const double a = smoothingFactor(cutoff, dt);
    value_ += a * (value - value_);
    return value_;
}

}  // namespace tracker
