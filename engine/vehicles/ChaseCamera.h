#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine::vehicles {

/// The chase camera: follows its target car from behind and above, smoothly, while the
/// component is enabled; disabled, it leaves the camera where it is. The scene names its
/// object kObjectName so the car's camera-reverse flag and the camera button can find it.
class ChaseCamera : public engine::Component {
  SKYWAY_COMPONENT_DECL(ChaseCamera)

 public:
  /// Name of the chase camera's object in the gameplay scene.
  static constexpr const char* kObjectName = "CarCamera";

  /// The car followed (none: the first active object tagged "Player").
  Ref<GameObject> target;
  /// Follow distance behind the car, m.
  float distance = 25;
  /// Height above the car, m.
  float height = 7;
  /// Height above the car's origin the camera looks at, m.
  float lookHeight = 1;
  /// How fast the camera swings round behind the car, 1/s.
  float rotationDamping = 3;
  /// How fast the camera follows the car's height, 1/s.
  float heightDamping = 2;
  /// Views the camera button steps through: (distance m, height m) each.
  std::vector<Vector2> views{{25, 7}, {12, 4}, {40, 14}};
  /// View in use, index into `views`.
  int view = 0;
  /// Looking back: the camera sits ahead of the car and looks at it from the front, so the
  /// player sees what follows.
  bool lookBack = false;

  /// Steps to the next view and takes its distance and height.
  void nextView();
  /// Jumps straight behind the target without easing (after a teleport).
  void snap();

  void onEnable() override;
  void lateUpdate() override;

 private:
  GameObject* followed();
  void follow(float ease);
  bool placed_ = false;
  float yaw_ = 0, y_ = 0;
};

}  // namespace engine::vehicles
