#pragma once

#include "tracker/Intrinsics.h"
#include "tracker/OneEuroFilter.h"

namespace tracker {

struct TrackerConfig {
    // When not valid, derived from `fieldOfViewDegrees` at the size of the first frame.
    Intrinsics intrinsics;
    double fieldOfViewDegrees = 60.0;

    // Radius in metres of the sphere the targets are glued onto (a 30 cm globe: 0.15); poses
    // are then solved for the curved picture. 0 for flat targets.
    double surfaceRadius = 0.0;

    int maxTrackedTargets = 4;
    // A detection must hold this many consecutive frames before the Found event.
    int framesToFind = 2;
    // This many consecutive frames without the target give the Lost event.
    int framesToLose = 3;
    // While any target is tracked, others are searched for only every this many frames.
    int detectionInterval = 5;

    // Features extracted from a frame when searching.
    int frameFeatures = 1200;
    // Points followed per tracked target.
    int trackPoints = 70;

    bool smoothPose = true;
    OneEuroFilter::Params translationFilter{1.5, 4.0, 1.0};
    OneEuroFilter::Params rotationFilter{1.5, 0.6, 1.0};
};

}  // namespace tracker
