#pragma once

#include <vector>

/// The motorbike's automatic gearbox, free of the physics so its rules can be checked on
/// their own.
namespace bike_gearbox {

/// Engine speed, rpm, from the rear wheel's rpm in gear `ratio`; above `redline` the engine
/// reads `maxRpm`.
float engineRpm(float wheelRpm, float ratio, float redline, float maxRpm);

/// The gear after one shift decision. At or above `maxRpm` the lowest gear whose engine speed
/// stays under `maxRpm` is taken; then, judged by the same `engineRpm`, at or below `minRpm`
/// the highest gear whose engine speed stays over `minRpm`, or first gear when none does (a
/// crawl or a standstill). Where no gear fits under `maxRpm` the gear stays. The result is
/// always an index of `ratios` (or `current` when there are none).
int shift(const std::vector<float>& ratios, int current, float engineRpm, float wheelRpm,
          float maxRpm, float minRpm);

}  // namespace bike_gearbox
