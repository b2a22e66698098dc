/*
 * Stateless arithmetic on rpm values and gear ratios, with the shift thresholds supplied by the
 * caller.
 */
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
  // With ratios 4, 2, 1, wheel 1500 rpm and limit 5000, first gear gives 6000, second 3000, so
  // index 1 is taken.
  if (engineRpm >= maxRpm) {
    for (int i = 0; i < gears; ++i) {
      if (wheelRpm * ratios[i] < maxRpm) {
        gear = i;
        break;
      }
    }
  }
  if (engineRpm <= minRpm) {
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
