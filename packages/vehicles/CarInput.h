#pragma once

namespace engine::vehicles {

/// What a driver asks of a car in one step. The player, the computer driver, the autopilot
/// and a replay all hand the car one of these, so any of them can drive any car.
struct CarInput {
  /// Gas pedal, 0..1.
  float throttle = 0;
  /// Brake pedal, 0..1; held at a standstill it backs the car up.
  float brake = 0;
  /// Steering, -1 full left .. 1 full right.
  float steer = 0;
  /// Rear handbrake, 0..1.
  float handbrake = 0;

  /// The same input with every value inside its range; a non-number reads as 0.
  CarInput clamped() const;
  /// Nothing pressed but the handbrake: what a car without a driver holds.
  static CarInput parked() { return {0, 0, 0, 1}; }
};

}  // namespace engine::vehicles
