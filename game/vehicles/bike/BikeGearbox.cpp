#include "game/vehicles/bike/BikeGearbox.h"

namespace bike_gearbox {

float engineRpm(float wheelRpm, float ratio, float redline, float maxRpm) {
  float rpm = wheelRpm * ratio;
  return rpm > redline ? maxRpm : rpm;
}

int shift(const std::vector<float>& ratios, int current, float engineRpm, float wheelRpm,
          float maxRpm, float minRpm) {
  int gears = static_cast<int>(ratios.size());
  int gear = current;
  if (engineRpm >= maxRpm) {
    for (int i = 0; i < gears; ++i) {
      if (wheelRpm * ratios[i] < maxRpm) {
        gear = i;
        break;
      }
    }
  }
  if (engineRpm <= minRpm) {
    // Slower than even first gear keeps the engine above its minimum (rolling to a stop,
    // standing, put back by a restart): first gear, not the gear the bike was last in.
    gear = gears > 0 ? 0 : gear;
    for (int j = gears - 1; j >= 0; --j) {
      if (wheelRpm * ratios[j] > minRpm) {
        gear = j;
        break;
      }
    }
  }
  return gear;
}

}  // namespace bike_gearbox
