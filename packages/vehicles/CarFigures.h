#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine::vehicles {

class CarAIDriver;

/// What a car model is, in a few figures the showroom shows and the computer drivers read:
/// its class, its speed, acceleration and grip as shares of the showroom's scale, and the
/// top speed and turning grip a computer driver may ask of it. Worked out by the car list's
/// generator from the car's own physics, so the figures never disagree with the car.
class CarFigures : public engine::Component {
  SKYWAY_COMPONENT_DECL(CarFigures)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in CarFigures.cpp.
  std::string carClass;
  float speed = 0;
  float acceleration = 0;
  float grip = 0;
  float driverSpeed = 0;
  float driverGrip = 0;
  float driverRoughSpeed = 0;

  /// Hands the driver this car's top speed, turning grip and speed over rough road (those
  /// given; 0 keeps the driver's own).
  void applyTo(CarAIDriver& driver) const;
};

}  // namespace engine::vehicles
