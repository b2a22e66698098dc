#pragma once

namespace engine::vehicles {
class CarAIDriver;
class CarController;
class CarFigures;
}  // namespace engine::vehicles

/// The rivals race the player's class of car. Each rival's car and driver are set up to race
/// the free model; when the player picks another, every rival's car is brought up to its
/// share of the chosen car, figure by figure, read from the two cars' own components (top
/// speed, pull for the mass, tyre grip, brakes), and its driver asks as much more of it as
/// the chosen car's figures let the autopilot ask. Each rival keeps its own share of the
/// pace, so the field stays spread as it was and behind a clean drive in any car.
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

/// Has the rival's driver ask as much more of its car as the chosen car's figures let the
/// autopilot ask of it (top speed, grip in turns, speed over rough road), keeping the
/// driver's own share of that pace; no figures leave it as it is.
void followDriving(const engine::vehicles::CarFigures* chosen,
                   engine::vehicles::CarAIDriver& rival);

}  // namespace rival_pace
