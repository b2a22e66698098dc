#pragma once

#include <optional>
#include <vector>

#include "engine/math/OrientedBox.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

/// A rectangle on screen, pixels from the bottom left corner.
struct ScreenBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

/// A camera's view as the drawing makes it: where it stands, how it is turned, its vertical
/// field of view and near plane, and the picture's size in pixels (the horizontal field of
/// view follows from the picture's shape).
struct ViewFrustum {
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f, farClip = 2000;
  float width = 1280, height = 720;

  /// The view of the camera's object, for a picture of width x height pixels.
  static ViewFrustum of(const Camera& camera, float width, float height);

  /// Where the boxes lie on the picture: the rectangle around every part of them in front
  /// of the near plane and short of the far one, cut to the picture; nothing when no part
  /// of them is in view.
  std::optional<ScreenBox> boundsOf(const std::vector<OrientedBox>& boxes) const;
};

}  // namespace engine
