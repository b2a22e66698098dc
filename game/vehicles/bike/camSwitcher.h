#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}
class controlHub;

/// The motorbike's chase camera: follows the bike from behind and above, rolls with a tenth
/// of its lean, and widens its view with the throttle (narrows it under braking), drifting
/// back to 60 degrees.
class camSwitcher : public engine::Component {
  SKYWAY_COMPONENT_DECL(camSwitcher)

 public:
  /// Widest and narrowest field of view, degrees.
  static constexpr float kMaxFov = 85, kMinFov = 50;
  /// Field of view the view drifts back to, degrees, and the drift rate, degrees per second.
  static constexpr float kRestFov = 60, kFovDrift = 10;
  /// Field-of-view change per unit of throttle, degrees per second.
  static constexpr float kFovPerThrottle = 20;

  // Scene fields: each one's doc, unit included, is its string in the table in camSwitcher.cpp.
  engine::Ref<engine::Camera> backCamera;
  engine::Ref<engine::Camera> aroundCamera;
  engine::Ref<engine::GameObject> cameraTarget;

  /// Camera roll derived from the target's roll, degrees.
  float targetRoll() const { return currentTargetAngle; }
  /// Where the camera goes when it wants to be at `wanted` behind a target at `target`: there,
  /// or short of the first static collider on the sight line from above the target, so that
  /// it never ends up inside the scenery.
  static engine::Vector3 clearOfScenery(engine::Vector3 target, engine::Vector3 wanted);

  void start() override;
  /// After every per-frame update, so the camera sees where the bike ended up this frame.
  void lateUpdate() override;

 private:
  engine::Ref<engine::Camera> currentCamera;
  float dist = 3;
  float height = 1;
  float currentTargetAngle = 0;
  engine::Ref<engine::GameObject> ctrlHub;
  engine::Ref<controlHub> outsideControls;
};
