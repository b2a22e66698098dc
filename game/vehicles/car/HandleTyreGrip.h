#pragma once

#include "engine/core/Component.h"

/// Extra handling on a car with the car package's vehicle controller: its own sideways grip
/// and a downforce growing with forward speed while the car is (or just was) on the ground,
/// and twice the weight pulling down once it has been in the air for a while, so stunt jumps
/// come down quickly instead of floating.
class HandleTyreGrip : public engine::Component {
  SKYWAY_COMPONENT_DECL(HandleTyreGrip)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in HandleTyreGrip.cpp.
  float tireGrip = 1000;
  float downforce = 55000;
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
  float unstableTime = 0;
  float airTime = 0;
  int tiresOnGround = 0;
  float xVel = 0;
};
