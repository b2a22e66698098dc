#pragma once

namespace engine::vehicles {
class CarController;
}  // namespace engine::vehicles

/// The rivals race the player's class of car. Each rival's car is set up to race the free
/// model; when the player picks a stronger one, every rival's car is brought up to it,
/// figure by figure, read from the two cars' own components: top speed, pull (peak torque
/// for the mass), grip (the tyres' peak sideways hold) and brakes. Its driver keeps its own
/// share of the clean pace, so the field stays spread as it was and keeps behind a clean
/// drive in any car.
namespace rival_pace {

/// What sets a car's pace.
struct Figures {
  /// km/h.
  float topSpeed = 0;
  /// Peak engine torque per kg of the car, N m / kg.
  float pull = 0;
  /// The tyres' peak sideways hold, the mean over the four wheels (1: the stock tyre).
  float grip = 0;
  /// Brake torque per kg, N m / kg.
  float brake = 0;
};

/// The figures of a car as its components give them; a missing part reads 0.
Figures figuresOf(const engine::vehicles::CarController& car);

/// Brings each of the rival car's figures that falls short of `share` (0..1) of `chosen`'s
/// (the player's car's) up to that; the others stay as they are.
void raiseTo(const Figures& chosen, float share, engine::vehicles::CarController& rival);

}  // namespace rival_pace
