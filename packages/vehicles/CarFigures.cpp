/*
 * Carries a car model's figures over to the computer driver at its wheel, and lists them as scene
 * fields.
 */
#include "packages/vehicles/CarFigures.h"

#include <algorithm>

#include "packages/vehicles/CarAIDriver.h"

namespace engine::vehicles {

void CarFigures::applyTo(CarAIDriver& driver) const {
  // The top speed goes in first because the rough-road share below is divided by whichever
  // maxSpeed the driver ends up with. With driverSpeed 160 and driverRoughSpeed 120 the share is
  // 0.75; a driverRoughSpeed of 200 would give 1.25 and is held at 1. If maxSpeed is still 0,
  // roughShare stays as it was.
  if (driverSpeed > 0) driver.maxSpeed = driverSpeed;
  if (driverGrip > 0) driver.cornerGrip = driverGrip;
  // As a share of the top speed, so a driver told to go slower or faster overall keeps it.
  if (driverRoughSpeed > 0 && driver.maxSpeed > 0)
    driver.roughShare = std::min(1.0f, driverRoughSpeed / driver.maxSpeed);
}

SKYWAY_COMPONENT(CarFigures, engine::Component) {
  t.field("carClass", &CarFigures::carClass,
          "the model's class as the showroom names it (light, grippy, heavy...)");
  t.field("speed", &CarFigures::speed, "top speed on the showroom's scale, 0..1");
  t.field("acceleration", &CarFigures::acceleration,
          "pull for the car's weight on the showroom's scale, 0..1");
  t.field("grip", &CarFigures::grip, "tyre grip on the showroom's scale, 0..1");
  t.field("driverSpeed", &CarFigures::driverSpeed,
          "top speed a computer driver allows itself in this car, km/h (0: the driver's own)");
  t.field("driverGrip", &CarFigures::driverGrip,
          "sideways grip a computer driver trusts in a turn in this car, m/s squared (0: the "
          "driver's own)");
  t.field("driverRoughSpeed", &CarFigures::driverRoughSpeed,
          "top speed a computer driver keeps over slopes, crests, dips and kickers in this car, "
          "km/h (0: its top speed)");
}

}  // namespace engine::vehicles
