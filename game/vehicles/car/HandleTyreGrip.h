#pragma once

#include "engine/core/Component.h"

/// Extra handling on a car with the car package's vehicle controller: its own sideways grip
/// and a downforce growing with forward speed while the car is (or just was) on the ground,
/// and twice the weight pulling down once it has been in the air for a while, so stunt jumps
/// come down quickly instead of floating.
class HandleTyreGrip : public engine::Component {
  SKYWAY_COMPONENT_DECL(HandleTyreGrip)

 public:
  /// Sideways grip strength (the pull against a slide is 140 times this per m/s, N).
  float tireGrip = 1000;
  /// Downforce per unit of forward speed, N per m/s.
  float downforce = 55000;
  /// Forward velocity in the car's own axes at the last physics step, m/s.
  float zVel = 0;

  /// Airborne time after which the extra gravity pulls, s of scaled time.
  static constexpr float kAirGrace = 0.3f;

  /// Time with fewer than four wheels down, s.
  float unstable() const { return unstableTime; }
  /// Time since a wheel last touched, s.
  float air() const { return airTime; }
  /// Wheels on the ground at the last frame, 0..4.
  int wheelsDown() const { return tiresOnGround; }
  /// Sideways velocity in the car's own axes at the last physics step, m/s.
  float sideways() const { return xVel; }

  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  /// Time with fewer than four wheels down, s of scaled time (kept for tuning only).
  float unstableTime = 0;
  /// Time since the last frame in which any wheel touched, s of scaled time.
  float airTime = 0;
  /// Wheels on the ground at the last frame, 0..4.
  int tiresOnGround = 0;
  /// Sideways velocity in the car's own axes at the last physics step, m/s.
  float xVel = 0;
};
