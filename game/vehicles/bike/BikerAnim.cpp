/*
 * Drives the rider's animator from the input hub and the bike's state. Each update eases the lean
 * and the forward shift towards the inputs, or back to rest without them, then handles restart and
 * crash, picks what the head looks at and blends the slow and reverse layers. A crash hides the
 * animated hips and spawns a ragdoll; a restart undoes both. lateUpdate then puts the hands and
 * the head on their targets, using the look target update has chosen.
 */
#include "game/vehicles/bike/BikerAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Rigidbody.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/HubLookup.h"
#include "game/vehicles/bike/controlHub.h"
#include "game/vehicles/bike/createRagDoll.h"

using engine::AvatarGoal;
using engine::GameObject;
using engine::Vector3;

namespace {

/// Slowest speed at which the rider rides at full pace; below it the slow layer fades in,
/// km/h.
constexpr float kSlowRidingSpeed = 15;

// Takes angles as 0..360, where a small tilt to the other side reads just under 360: 355 is 5
// degrees off level and passes, 20 and 340 do not.
bool levelAngle(float degrees) {
  return degrees <= 10 || degrees >= 350;
}

}  // namespace

void BikerAnim::start() {
  outsideControls = bike::findControlHub(ctrlHub, "BikerAnim");
  myAnimator = engine::Ref<engine::Animator>::fromRaw(getComponent<engine::Animator>());
  lookPoint = camPoint;
  if (bikeRideOn)
    bikeController =
        engine::Ref<BikeController>::fromRaw(bikeRideOn->getComponent<BikeController>());
  if (myAnimator) myAnimator->setLayerWeight(kReverseLayer, 0);
}

void BikerAnim::sendLean() {
  myAnimator->setFloat("lean", bikerLeanAngle);
}
void BikerAnim::sendMoveAlong() {
  myAnimator->setFloat("moveAlong", bikerMoveAlong);
}
void BikerAnim::sendReverseSpeed() {
  myAnimator->setFloat("reverseSpeed", reverseSpeed);
}

void BikerAnim::leanAndMoveRules(const BikeInput& hub, float dt) {
  const float h = hub.Horizontal, v = hub.Vertical;
  const float hms = hub.HorizontalMassShift, vms = hub.VerticalMassShift;
  // Steering leans faster (8 per second) than the rider's own sideways weight (6).
  if (h < 0 && bikerLeanAngle > -1) {
    bikerLeanAngle -= 8 * dt;
    // The limit also works inwards and at once: a lean of -0.8 with the stick eased to -0.3 jumps
    // to -0.3, while a lean on the other side of zero is eased across. From 0 to a full -1 takes
    // seven steps of 0.16 at 0.02 s, the last one cut off here.
    if (bikerLeanAngle < h) bikerLeanAngle = h;
    sendLean();
  }
  if (h > 0 && bikerLeanAngle < 1) {
    bikerLeanAngle += 8 * dt;
    if (bikerLeanAngle > h) bikerLeanAngle = h;
    sendLean();
  }
  // Throttle only holds the rider back to the throttle's value; it never pushes forward.
  if (v > 0 && bikerMoveAlong < 1) {
    if (bikerMoveAlong > v) bikerMoveAlong = v;
    sendMoveAlong();
  }
  if (v < 0 && bikerMoveAlong > -1) {
    bikerMoveAlong -= 3 * dt;
    if (bikerMoveAlong < v) bikerMoveAlong = v;
    sendMoveAlong();
  }
  if (hms < 0 && bikerLeanAngle > -1) {
    bikerLeanAngle -= 6 * dt;
    if (bikerLeanAngle < hms) bikerLeanAngle = hms;
    sendLean();
  }
  if (hms > 0 && bikerLeanAngle < 1) {
    bikerLeanAngle += 6 * dt;
    if (bikerLeanAngle > hms) bikerLeanAngle = hms;
    sendLean();
  }
  if (vms > 0 && bikerMoveAlong < 1) {
    // The throttle rule above has already cut the value this frame, so the two together settle
    // just over the throttle: at 0.4 throttle, full forward weight and 0.02 s, it is cut to 0.4
    // and raised by 0.06 to 0.46.
    bikerMoveAlong += 3 * dt;
    if (bikerMoveAlong > vms) bikerMoveAlong = vms;
    sendMoveAlong();
  }
  if (vms < 0 && bikerMoveAlong > -1) {
    bikerMoveAlong -= 3 * dt;
    if (bikerMoveAlong < vms) bikerMoveAlong = vms;
    sendMoveAlong();
  }
}

void BikerAnim::update() {
  if (!fakeCharPhysJoint) return;
  const float dt = engine::Time::deltaTime();
  transform().setLocalEulerAngles(fakeCharPhysJoint->transform().localEulerAngles());

  controlHub& hub = *outsideControls;
  leanAndMoveRules(hub, dt);

  // The hub's request may have been taken and lowered by a physics step of this same frame
  // (a bike put back by the riding area's bounds): the bike's own count tells.
  const long long restarts = bikeController ? bikeController->restarts() : restartsSeen_;
  // Without a controller the count equals the one last seen, so the hub's request alone decides.
  if (hub.restartBike || restarts != restartsSeen_) {
    restartsSeen_ = restarts;
    // One copy per frame: the copy destroyed now is gone by the next frame's look-up.
    engine::World& world = gameObject().world();
    if (GameObject* copy = world.findObject(bikerig::kRagDollName)) world.destroy(copy);
    if (engine::Transform* hips = transform().find(bikerig::kBonePaths[0]))
      hips->gameObject().setActive(true);
    // Arms the crash check again; left true, the next crash would launch no ragdoll.
    ragdollLaunched = false;
  }

  bikerComeback();

  // The crashed flag can stay up for many frames; ragdollLaunched keeps that to one ragdoll.
  if (bikeRideOn->name() == "rigid_bike" && bikeController->crashed && !ragdollLaunched)
    createRagDoll();

  GameObject* poi = poi01.get();
  // Chosen anew every frame, so the head goes back to camPoint as soon as the point of interest is
  // switched off or no longer nearer than distanceToPoi.
  if (poi && poi->activeInHierarchy() &&
      distanceToPoi > Vector3::distance(transform().position(), poi->transform().position()))
    lookPoint = poi01;
  else
    lookPoint = camPoint;

  slowRidingLayers();
}

// Eases lean and shift back towards zero, each only when both inputs that feed it are exactly 0,
// so it does not work against leanAndMoveRules in the same frame.
void BikerAnim::bikerComeback() {
  const controlHub& hub = *outsideControls;
  const float dt = engine::Time::deltaTime();
  // Lowered and raised in the same frame: a small lean settles where it is, not at zero.
  if (hub.Horizontal == 0 && hub.HorizontalMassShift == 0) {
    // With 0.02 s a step is 0.12: a lean of 0.05 drops to -0.07, the second test lifts it back to
    // 0.05, and the same repeats next frame. A lean of 0.5 comes down to 0.38.
    if (bikerLeanAngle > 0) {
      bikerLeanAngle -= 6 * dt;
      sendLean();
    }
    if (bikerLeanAngle < 0) {
      bikerLeanAngle += 6 * dt;
      sendLean();
    }
  }
  if (hub.Vertical == 0 && hub.VerticalMassShift == 0) {
    if (bikerMoveAlong > 0) {
      bikerMoveAlong -= 2 * dt;
      sendMoveAlong();
    }
    if (bikerMoveAlong < 0) {
      bikerMoveAlong += 2 * dt;
      sendMoveAlong();
    }
  }
}

void BikerAnim::slowRidingLayers() {
  // A bike without a rigid body counts as standing still, which selects the slow or the reverse
  // case below.
  engine::Rigidbody* body = bikeRideOn->getComponent<engine::Rigidbody>();
  const float speed = body ? body->velocity().magnitude() : 0.0f;
  // Read to one decimal exactly as the controller reads its speed.
  const float s = engine::mathf::roundToInt(speed * engine::mathf::kKmhPerMs * 10) * 0.1f;
  const BikeController& bike = *bikeController;
  // Rounding comes before the comparison: 4.17 m/s is 15.012 km/h, reads as 15.0 and still counts
  // as slow. The slow layer's weight falls in a straight line with speed, 1 at standstill, 0.6 at
  // 6 km/h and 0 at 15.
  if (s <= kSlowRidingSpeed && !bike.isReverseOn) {
    reverseSpeed = 0;
    sendReverseSpeed();
    const Vector3 angles = bikeRideOn->transform().localEulerAngles();
    // Leaning or pitched over, the slow layer keeps whatever weight it had.
    if (levelAngle(angles.z) && levelAngle(angles.x))
      myAnimator->setLayerWeight(kSlowLayer, (kSlowRidingSpeed - s) / kSlowRidingSpeed);
  } else if (s <= kSlowRidingSpeed) {
    myAnimator->setLayerWeight(kSlowLayer, 0);
    myAnimator->setLayerWeight(kReverseLayer, 1);
    reverseSpeed = bike.bikeSpeed / 3;
    // Sent before the cap, so the parameter can exceed 1 while playback cannot: a bikeSpeed of 6
    // sends 2 and plays at 1, a bikeSpeed of 1.5 gives 0.5 for both.
    sendReverseSpeed();
    if (reverseSpeed > 1) reverseSpeed = 1;
    myAnimator->speed = reverseSpeed;
  } else {
    // Above the slow range reverse makes no difference. Playback has to be set back to 1 here,
    // since reversing may have left it slower or at 0.
    reverseSpeed = 0;
    sendReverseSpeed();
    myAnimator->setLayerWeight(kSlowLayer, 0);
    myAnimator->setLayerWeight(kReverseLayer, 0);
    myAnimator->speed = 1;
  }
}

void BikerAnim::createRagDoll() {
  if (ragdollLaunched) return;
  // The pose is taken while the animated body is still switched on, then handed to the ragdoll.
  // The template ragDoll has to be set, as it is used without a test.
  const auto pose = bikerig::readPose(transform());
  // Only the hips branch is hidden, not the rider's own object, which has to keep updating to
  // notice the restart.
  if (engine::Transform* hips = transform().find(bikerig::kBonePaths[0]))
    hips->gameObject().setActive(false);
  bikerig::spawnRagDoll(gameObject().world(), *ragDoll, transform(), pose);
  ragdollLaunched = true;
}

// This does not depend on fakeCharPhysJoint: when update leaves early, hands and head are still
// set, with lookPoint as it last was.
void BikerAnim::lateUpdate() {
  OnAnimatorIK();
}

void BikerAnim::OnAnimatorIK() {
  if (!myAnimator) return;
  engine::Animator& anim = *myAnimator;
  // The weight is a whole number, so within 0..1 a hand either follows its grip fully or not at
  // all. A missing target leaves that hand's goal and weights untouched.
  auto hold = [&anim](AvatarGoal goal, GameObject* target, int weight) {
    if (!target) return;
    anim.setIKPositionWeight(goal, static_cast<float>(weight));
    anim.setIKRotationWeight(goal, static_cast<float>(weight));
    anim.setIKPosition(goal, target->transform().position());
    anim.setIKRotation(goal, target->transform().rotation());
  };
  hold(AvatarGoal::RightHand, IK_rightHandTarget.get(), IK_rightWeight);
  hold(AvatarGoal::LeftHand, IK_leftHandTarget.get(), IK_leftWeight);
  // Without any look target (no camera side set) the head is left as the animation has it.
  if (GameObject* look = lookPoint.get()) {
    // Half weight turns the head only part of the way from the animated pose to the target.
    anim.setLookAtWeight(0.5f);
    anim.setLookAtPosition(look->transform().position());
  }
}

SKYWAY_COMPONENT(BikerAnim, engine::Component) {
  t.field("myAnimator", &BikerAnim::myAnimator, "the rider's animator, found at start");
  t.field("IK_rightWeight", &BikerAnim::IK_rightWeight,
          "inverse-kinematics weight of the right hand, 0..1");
  t.field("IK_leftWeight", &BikerAnim::IK_leftWeight,
          "inverse-kinematics weight of the left hand, 0..1");
  t.field("bikerLeanAngle", &BikerAnim::bikerLeanAngle, "animator parameter \"lean\", -1..1");
  t.field("bikerMoveAlong", &BikerAnim::bikerMoveAlong, "animator parameter \"moveAlong\", -1..1");
  t.field(
      "reverseSpeed", &BikerAnim::reverseSpeed,
      "animator parameter \"reverseSpeed\"; also the playback speed while reversing (capped 1)");
  t.field("lookPoint", &BikerAnim::lookPoint, "what the head looks at this frame");
  t.field("camPoint", &BikerAnim::camPoint, "default look target (the camera side)");
  t.field("poi01", &BikerAnim::poi01, "point of interest the rider turns to when near");
  t.field("distanceToPoi", &BikerAnim::distanceToPoi,
          "distance within which poi01 is looked at, m");
  t.field("IK_rightHandTarget", &BikerAnim::IK_rightHandTarget, "right grip; optional");
  t.field("IK_leftHandTarget", &BikerAnim::IK_leftHandTarget, "left grip; optional");
  t.field("ragDoll", &BikerAnim::ragDoll,
          "template of the ragdoll figure (same skeleton paths as the rider)");
  t.field("ragdollLaunched", &BikerAnim::ragdollLaunched,
          "a ragdoll is out and the animated body is hidden");
  t.field("fakeCharPhysJoint", &BikerAnim::fakeCharPhysJoint,
          "proxy whose local rotation the rider copies every frame; without it nothing runs");
  t.field("bikeRideOn", &BikerAnim::bikeRideOn,
          "the bike the rider sits on; only one named \"rigid_bike\" launches a ragdoll");
  t.field("bikeController", &BikerAnim::bikeController, "the bike's controller, from bikeRideOn");
  t.field("ctrlHub", &BikerAnim::ctrlHub, "the scene object \"gameScenario\"");
  t.field("outsideControls", &BikerAnim::outsideControls, "the input hub on it");
  t.operation("bikerComeback", &BikerAnim::bikerComeback);
  t.operation("createRagDoll", &BikerAnim::createRagDoll);
}
