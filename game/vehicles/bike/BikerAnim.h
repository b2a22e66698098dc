#pragma once

#include "engine/core/Component.h"
#include "engine/scene/anim/Animator.h"

class BikeController;
struct BikeInput;
class controlHub;

/// Drives the rider's animation from the motorbike's input hub: a lean from steering and
/// sideways weight, a move-along from throttle, brake and forward weight, layers for slow
/// riding and reversing, hands on the grips and the head turned to the camera or a nearby
/// point of interest. On a crash it swaps the animated rider for a ragdoll in the same
/// pose, and swaps back on a restart.
class BikerAnim : public engine::Component {
  SKYWAY_COMPONENT_DECL(BikerAnim)

 public:
  /// Animator layer of riding backwards.
  static constexpr int kReverseLayer = 2;
  /// Animator layer of slow, upright riding.
  static constexpr int kSlowLayer = 3;

  // Scene fields: each one's doc, unit included, is its string in the table in BikerAnim.cpp.
  engine::Ref<engine::GameObject> camPoint;
  engine::Ref<engine::GameObject> poi01;
  float distanceToPoi = 0;
  engine::Ref<engine::GameObject> IK_rightHandTarget;
  engine::Ref<engine::GameObject> IK_leftHandTarget;
  engine::Ref<engine::GameObject> ragDoll;
  engine::Ref<engine::GameObject> fakeCharPhysJoint;
  engine::Ref<engine::GameObject> bikeRideOn;

  void start() override;
  void update() override;
  /// The inverse-kinematics pass: runs after every frame's updates.
  void lateUpdate() override;

  /// Eases lean and move-along back towards the centre while their inputs rest.
  void bikerComeback();
  /// Replaces the animated rider by a ragdoll in its current pose (once per crash).
  void createRagDoll();
  /// Hand goals on the grips and the head's look-at.
  void OnAnimatorIK();

  float leanAngle() const { return bikerLeanAngle; }
  float moveAlong() const { return bikerMoveAlong; }
  float reverseSpeedValue() const { return reverseSpeed; }
  bool ragdollOut() const { return ragdollLaunched; }
  engine::GameObject* currentLookPoint() const { return lookPoint.get(); }

 private:
  /// Applies the eight parameter rules of one frame of dt seconds.
  void leanAndMoveRules(const BikeInput& hub, float dt);
  /// The slow-riding and reversing layers and the playback speed.
  void slowRidingLayers();
  void sendLean();
  void sendMoveAlong();
  void sendReverseSpeed();

  engine::Ref<engine::Animator> myAnimator;
  int IK_rightWeight = 1;
  int IK_leftWeight = 1;
  float bikerLeanAngle = 0;
  float bikerMoveAlong = 0;
  float reverseSpeed = 0;
  engine::Ref<engine::GameObject> lookPoint;
  bool ragdollLaunched = false;
  engine::Ref<BikeController> bikeController;
  /// The bike's restart count the rider last followed.
  long long restartsSeen_ = 0;
  engine::Ref<engine::GameObject> ctrlHub;
  engine::Ref<controlHub> outsideControls;
};
