#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/OrientedBox.h"

namespace engine::vehicles {

/// The chase camera: follows its target car from behind and above while the component is
/// enabled; disabled, it leaves the camera where it is. The scene names its object
/// kObjectName so the car's camera-reverse flag and the camera button can find it.
///
/// It keeps the car readable: it comes in close enough that the car fills at least
/// `screenShare` of the view's height whatever the view's field of view and shape, looks
/// ahead of a fast car and down past a crest to where it will land, turns with the car
/// through loops, and is pulled in front of any piece of track between it and the car.
/// Every motion goes through critically damped springs, exact for any frame time, so it
/// settles without wobble after a landing at any frame rate.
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
  float screenShare = 0.14f;
  float lookAhead = 0.3f;
  std::vector<Vector2> views{{25, 6}, {7, 2.2f}, {16, 10}};
  int view = 0;
  bool lookBack = false;

  /// Steps to the next view and takes its distance and height.
  void nextView();
  /// Jumps straight behind the target without easing (after a teleport).
  void snap();
  /// How much of its wanted offset from the car the camera keeps (0..1] so that a car of
  /// these solid volumes fills `screenShare` of a view with that vertical field of view
  /// (degrees) and width / height, looking at `lookAt` with that up. Boxes, offset, look
  /// point and up are in the car's own frame.
  float framingScale(const std::vector<OrientedBox>& carBoxes, Vector3 offset, Vector3 lookAt,
                     Vector3 up, float fieldOfView, float aspect) const;

  void onEnable() override;
  void lateUpdate() override;

 private:
  GameObject* followed();
  void follow(float dt);
  /// The wanted camera position moved in front of the first piece of track between it and
  /// the car, and eased back out once the track is gone.
  Vector3 clearOfTrack(Vector3 from, Vector3 wanted, float dt);

  bool placed_ = false;
  Vector3 lastAt_;                   // the car's position the frame before
  Vector3 forward_, forwardRate_;    // the sprung direction the camera looks along
  Vector3 up_, upRate_;              // the sprung up of the camera's frame
  Vector3 velocity_, velocityRate_;  // the car's velocity, sprung
  Vector3 lag_, lagRate_;            // the camera's anchor less the car's position
  float drop_ = 0, dropRate_ = 0;    // how far below the car the look point is lowered, m
  float scale_ = 1, scaleRate_ = 0;  // the framing scale, sprung
  float reach_ = -1;                 // the sight line's length left clear, m (< 0: unset)
};

}  // namespace engine::vehicles
