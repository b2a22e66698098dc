/*
 * Adds sideways grip, downforce and an extra pull in the air, splitting the work between the frame
 * and the physics step. update counts the wheels down from the controller's ground flags and runs
 * the timers; fixedUpdate measures the body's velocity in the car's own axes and chooses the
 * force. That choice rests on the wheel state of the last frame, not of the step itself.
 */
#include "game/vehicles/car/HandleTyreGrip.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "game/vehicles/car/Required.h"
#include "packages/vehicles/CarController.h"

using car_parts::required;
using engine::ForceMode;
using engine::Rigidbody;
using engine::Time;
using engine::vehicles::CarController;

void HandleTyreGrip::start() {
  xVel = 0;
  zVel = 0;
}

void HandleTyreGrip::update() {
  tiresOnGround = 0;
  for (bool down : required<CarController>(gameObject()).groundFlags()) {
    if (!down) continue;
    ++tiresOnGround;
    airTime = 0;
  }
  // Grows only while no wheel is down, and the loop above zeroes it at a touch, so a single wheel
  // ends the airborne state.
  if (tiresOnGround == 0) airTime += Time::deltaTime();
  if (tiresOnGround <= 3)
    unstableTime += Time::deltaTime();
  else
    unstableTime = 0;
}

void HandleTyreGrip::fixedUpdate() {
  Rigidbody& body = required<Rigidbody>(gameObject());
  engine::Transform& car = transform();
  engine::Vector3 local = car.inverseTransformDirection(body.velocity());
  xVel = local.x;
  zVel = local.z;
  const float dt = Time::deltaTime();
  if (tiresOnGround > 0 || airTime < kAirGrace) {
    // With tireGrip 1000 and a 0.02 s step this is -2800 N per m/s: a 2 m/s slide to the right is
    // pulled left with 5600 N.
    body.addForce(car.right() * xVel * (tireGrip * -140) * dt, ForceMode::Force);
    // fabs makes reversing press the car down as well: with downforce 55000 and a 0.02 s step, 10
    // m/s either way gives 11000 N.
    body.addForce(car.up() * (-std::fabs(zVel) * downforce) * dt, ForceMode::Force);
  } else if (airTime > kAirGrace) {
    // Not scaled by the step: a steady pull of twice the car's weight.
    body.addForce(engine::Physics::gravity() * body.mass() * 2, ForceMode::Force);
  }
}

SKYWAY_COMPONENT(HandleTyreGrip, engine::Component) {
  t.field("unstableTime", &HandleTyreGrip::unstableTime,
          "time with fewer than four wheels down, s of scaled time (kept for tuning only)");
  t.field("airTime", &HandleTyreGrip::airTime,
          "time since the last frame in which any wheel touched, s of scaled time");
  t.field("tiresOnGround", &HandleTyreGrip::tiresOnGround,
          "wheels on the ground at the last frame, 0..4");
  t.field("xVel", &HandleTyreGrip::xVel,
          "sideways velocity in the car's own axes at the last physics step, m/s");
  t.field("tireGrip", &HandleTyreGrip::tireGrip,
          "sideways grip: the pull against a slide is 140 x this x the step's length, N per m/s of "
          "sideways speed");
  t.field("downforce", &HandleTyreGrip::downforce,
          "downforce on the ground or just off it: this x the step's length, N per m/s of forward "
          "speed");
  t.field("zVel", &HandleTyreGrip::zVel,
          "forward velocity in the car's own axes at the last physics step, m/s");
}
