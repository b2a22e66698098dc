#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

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

  /// Default look target, the camera side.
  engine::Ref<engine::GameObject> camPoint;
  /// Point of interest the rider turns to when near.
  engine::Ref<engine::GameObject> poi01;
  /// Distance within which `poi01` is looked at, m.
  float distanceToPoi = 0;
  /// Right grip; optional.
  engine::Ref<engine::GameObject> IK_rightHandTarget;
  /// Left grip; optional.
  engine::Ref<engine::GameObject> IK_leftHandTarget;
  /// Template of the ragdoll figure (same skeleton paths as the rider).
  engine::Ref<engine::GameObject> ragDoll;
  /// Proxy whose local rotation the rider copies every frame; without it nothing runs.
  engine::Ref<engine::GameObject> fakeCharPhysJoint;
  /// The bike the rider sits on; only one named "rigid_bike" launches a ragdoll.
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

  /// The rider's animator, found at start.
  engine::Ref<engine::Animator> myAnimator;
  /// Inverse-kinematics weight of the right hand, 0..1.
  int IK_rightWeight = 1;
  /// Inverse-kinematics weight of the left hand, 0..1.
  int IK_leftWeight = 1;
  /// Animator parameter "lean", -1..1.
  float bikerLeanAngle = 0;
  /// Animator parameter "moveAlong", -1..1.
  float bikerMoveAlong = 0;
  /// Animator parameter "reverseSpeed"; also the playback speed while reversing (capped 1).
  float reverseSpeed = 0;
  /// What the head looks at this frame.
  engine::Ref<engine::GameObject> lookPoint;
  /// A ragdoll is out and the animated body is hidden.
  bool ragdollLaunched = false;
  /// The bike's controller, from `bikeRideOn`.
  engine::Ref<BikeController> bikeController;
  /// The bike's restart count the rider last followed.
  long long restartsSeen_ = 0;
  /// The scene object "gameScenario".
  engine::Ref<engine::GameObject> ctrlHub;
  /// The input hub on it.
  engine::Ref<controlHub> outsideControls;
};
