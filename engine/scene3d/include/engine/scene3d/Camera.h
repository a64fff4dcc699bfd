#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"
#include "engine/scene3d/CameraIntrinsics.h"
#include "engine/scene3d/Frustum.h"
#include "engine/scene3d/Ray.h"
#include "engine/scene3d/ScreenProjection.h"

namespace engine {

// A perspective camera at its node's world position and rotation, looking along the node's
// forward (+z) with its up (+y) as the top of the screen. The node's scale is ignored. The
// view fills the whole screen, whose size in pixels comes from the engine's input; screen
// points have their origin at the bottom-left with y up.
//
// The view is centred and a field of view high, unless the camera sees through a device
// camera's picture: with the picture's intrinsics it sees exactly what that picture shows
// where PictureFit::cover lays it on the screen, whatever the screen's shape.
class Camera : public Component {
  public:
    // Vertical field of view in degrees, while no picture intrinsics are set.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    const std::optional<CameraIntrinsics>& pictureIntrinsics() const { return intrinsics_; }
    // Invalid intrinsics clear them.
    void setPictureIntrinsics(const CameraIntrinsics& intrinsics);
    void clearPictureIntrinsics() { intrinsics_.reset(); }
    float nearClip() const { return near_; }
    void setNearClip(float distance) { near_ = distance; }
    float farClip() const { return far_; }
    void setFarClip(float distance) { far_ = distance; }
    // Cameras tagged main compete for Camera::main().
    bool taggedMain() const { return taggedMain_; }
    void setTaggedMain(bool tagged) { taggedMain_ = tagged; }

    // The first camera tagged main among those enabled on active nodes (in the order they
    // became so); null when there is none.
    static Camera* main();

    Vec2 screenSize() const;
    float aspect() const;

    // World to the camera's frame (x right, y up, z along the view).
    Mat4 worldToCameraMatrix() const;
    // The mapping of the camera's frame onto the screen at the screen's current size.
    ScreenProjection screenProjection() const;
    // Clip-space projection for a renderer: x and y to -1..1 across the view, z from -1 at
    // the near plane to 1 at the far plane, w = view depth.
    Mat4 projectionMatrix() const;
    Frustum frustum() const;

    // x and y in screen pixels, z the depth in world units along the view; points behind the
    // camera have a negative z (and mirrored x, y).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The ray from the near plane through a screen point, with a unit direction.
    Ray screenPointToRay(Vec2 screen) const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    float fieldOfView_ = 60.0f;
    std::optional<CameraIntrinsics> intrinsics_;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool taggedMain_ = false;
};

}  // namespace engine
