/*
 * Works out engine torque, gear choice and the pull left near top speed from the arguments alone,
 * keeping no state between calls.
 */
#include "packages/vehicles/Drivetrain.h"

#include <cmath>

namespace engine::vehicles::drivetrain {

float torqueAt(const std::vector<Vector2>& curve, float rpm, float maxRpm) {
  // The negated test makes a NaN rpm give 0 too.
  if (curve.empty() || !(rpm <= maxRpm)) return 0;
  if (rpm <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    const Vector2& a = curve[i - 1];
    const Vector2& b = curve[i];
    if (rpm <= b.x) {
      float span = b.x - a.x;
      // Between (1000, 100) and (3000, 200), 2000 rpm gives 150.
      return span > 0 ? a.y + (b.y - a.y) * (rpm - a.x) / span : b.y;
    }
  }
  return curve.back().y;
}

int nextGear(int gear, int gearCount, float rpm, float shiftUpRpm, float shiftDownRpm) {
  if (gearCount <= 0) return 0;
  if (gear >= gearCount) return gearCount - 1;
  if (rpm > shiftUpRpm && gear < gearCount - 1) return gear + 1;
  if (rpm < shiftDownRpm && gear > 0) return gear - 1;
  return gear < 0 ? 0 : gear;
}

float topSpeedFactor(float speedKmh, float topSpeedKmh) {
  if (!(topSpeedKmh > 0)) return 0;
  // With a top speed of 200 the band is 10, so 195 leaves 0.5.
  float band = topSpeedKmh * 0.05f;
  float left = (topSpeedKmh - std::fabs(speedKmh)) / band;
  return left <= 0 ? 0 : (left >= 1 ? 1 : left);
}

}  // namespace engine::vehicles::drivetrain
