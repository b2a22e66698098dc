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

  // Scene fields: each one's doc, unit included, is its string in the table in ChaseCamera.cpp.
  Ref<GameObject> target;
  float distance = 25;
  float height = 7;
  float lookHeight = 1;
  float rotationDamping = 3;
  float heightDamping = 2;
  std::vector<Vector2> views{{25, 7}, {12, 4}, {40, 14}};
  int view = 0;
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
