#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace tracker {

// Where a target is relative to the AR camera, in engine axes: the camera looks along +z with
// x to the right and y up. The target's picture lies in the target's own x-z plane, x to the
// picture's right and z to its top, with y standing out of the picture towards the viewer, so
// content placed above a target (positive y) stands out of the page.
struct TrackedPose {
    engine::Vec3 position;
    engine::Quat rotation;

    engine::Mat4 matrix() const {
        return engine::Mat4::trs(position, rotation, engine::Vec3::one());
    }
};

}  // namespace tracker
