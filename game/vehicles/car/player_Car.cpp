/*
 * Turns the tags of the trigger volumes the car enters into track events. A stunt section swaps
 * the chase camera for a move made by update, which runs while checker is set and picks its pose
 * from switcher; endStunt undoes the swap and advances switcher for the next section. The flag
 * display ends through a delayed FlagOff call, and the Onesec routines step switcher on a timer,
 * independently of the sections.
 */
#include "game/vehicles/car/player_Car.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Collider.h"
#include "game/flow/GamePlayHandler.h"
#include "game/vehicles/car/LiftMarkers.h"
#include "game/vehicles/car/Required.h"
#include "game/vehicles/car/SmoothFollow1.h"
#include "packages/vehicles/ChaseCamera.h"

using car_parts::required;
using engine::GameObject;
using engine::Log;
using engine::Time;
using engine::vehicles::ChaseCamera;

// A car switched off and on again starts with no section in progress and the first camera point
// next.
void player_Car::onEnable() {
  checker = false;
  switcher = 0;
}

void player_Car::start() {
  checker = false;
  switcher = 0;
}

void player_Car::onTriggerEnter(engine::Collider& other) {
  GameObject& marker = other.gameObject();
  Log::info("tag   " + marker.tag());
  // Each row reads the tag again, as the markers are independent of one another.
  if (marker.compareTag("start_stunt")) beginStunt();
  if (marker.compareTag("End_stunt")) endStunt();
  if (marker.compareTag("NewParticle")) NewShashka->setActive(true);
  if (marker.compareTag("caron")) switchOnSecondCar();
  if (marker.compareTag("Flag")) showFlag(marker);
  if (const LiftMarker* l = liftMarkerOf(marker)) lift(l->rise, l->shiftX);
}

// Cameras, checker and time scale change together here and back in endStunt, so an effect added to
// one needs its counterpart in the other.
void player_Car::beginStunt() {
  // The stunt camera takes the camera over from the chase camera for the section.
  required<ChaseCamera>(*Player_Car_Camera).setEnabled(false);
  required<SmoothFollow1>(*Player_Car_Camera).setEnabled(true);
  checker = true;
  // Scaled delays stretch with it: the 0.5 s flag display lasts 1.25 s of real time at scale 0.4.
  Time::setTimeScale(kStuntTimeScale);
}

void player_Car::endStunt() {
  required<ChaseCamera>(*Player_Car_Camera).setEnabled(true);
  required<SmoothFollow1>(*Player_Car_Camera).setEnabled(false);
  checker = false;
  // Runs 0, 1, 2, 0: a section entered at 2 has no camera point, so update leaves the camera
  // alone, though slow motion still applies.
  switcher = (switcher + 1) % 3;
  Time::setTimeScale(1);
}

void player_Car::switchOnSecondCar() {
  Log::info("caron");
  std::vector<engine::Ref<GameObject>>& cars = GamePlayHandler::inst->cars;
  // A level whose scene gives fewer than two extra cars has no second car to bring in; the
  // marker then does nothing rather than take the drive down with it.
  if (cars.size() < 2) {
    Log::error("caron: the gameplay controller has no second car to switch on");
    return;
  }
  cars[1]->setActive(true);
}

void player_Car::showFlag(GameObject& flag) {
  PointsAdded->setActive(true);
  Particle->setActive(true);
  // Only the latest flag is remembered: a second flag within the display time is the one
  // both delayed calls hide.
  Flag = flag.ref();
  // Called by name, so the string has to stay equal to FlagOff's entry in the table below.
  invoke("FlagOff", kFlagShowTime);
}

void player_Car::lift(float up, float along) {
  Log::info("0");
  carryUp(transform(), up, along);
}

void player_Car::FlagOff() {
  Flag->setActive(false);
  PointsAdded->setActive(false);
}

void player_Car::changeCameraPosition() {
  Log::info("value" + engine::mathf::formatInt(switcher));
}

void player_Car::update() {
  if (!checker || (switcher != 0 && switcher != 1)) return;
  GameObject& point = switcher == 0 ? *stunt_point_One : *stunt_point_two;
  engine::Transform& camera = Player_Car_Camera->transform();
  // The share of the remaining way covered in a frame: at 60 frames a second 0.05 at normal speed,
  // 0.02 at the 0.4 time scale.
  const float k = Time::deltaTime() * 3;
  camera.setPosition(engine::Vector3::lerp(camera.position(), point.transform().position(), k));
  camera.setRotation(engine::Quaternion::slerp(camera.rotation(), point.transform().rotation(), k));
  // Done last, from the new position, so the frame ends with the camera facing the car.
  camera.lookAt(transform().position());
}

// The three legs chain by starting one another, so the full cycle back to 0 takes about 3 x 0.65 =
// 1.95 s of scaled time.
engine::Routine player_Car::Onesec() {
  co_await engine::waitSeconds(kOnesecLeg);
  switcher = 1;
  startRoutine("Onesec1");
}

engine::Routine player_Car::Onesec1() {
  co_await engine::waitSeconds(kOnesecLeg);
  switcher = 2;
  startRoutine("Onesec2");
}

engine::Routine player_Car::Onesec2() {
  co_await engine::waitSeconds(kOnesecLeg);
  switcher = 0;
}

SKYWAY_COMPONENT(player_Car, engine::Component) {
  t.field("Player_Car_Camera", &player_Car::Player_Car_Camera,
          "the car camera; carries the car package's chase camera and a SmoothFollow1");
  t.field("switcher", &player_Car::switcher,
          "which stunt camera point is used next: 0, 1 or 2 (none); cycles 0, 1, 2, 0");
  t.field("checker", &player_Car::checker, "a stunt section is in progress");
  t.field("stunt_point_One", &player_Car::stunt_point_One,
          "first stunt camera pose (position and rotation)");
  t.field("NewShashka", &player_Car::NewShashka, "effect switched on by a \"NewParticle\" marker");
  t.field("Particle", &player_Car::Particle, "effect switched on by a flag");
  t.field("Flag", &player_Car::Flag, "the flag touched last (set by the trigger handler)");
  t.field("PointsAdded", &player_Car::PointsAdded,
          "points-added display, shown for half a second after a flag");
  t.field("stunt_point_two", &player_Car::stunt_point_two, "second stunt camera pose");
  t.operation("FlagOff", &player_Car::FlagOff);
  t.operation("changeCameraPosition", &player_Car::changeCameraPosition);
  t.routine("Onesec", &player_Car::Onesec);
  t.routine("Onesec1", &player_Car::Onesec1);
  t.routine("Onesec2", &player_Car::Onesec2);
}
