#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine::vehicles {

/// Engine and gearbox arithmetic of a car, kept apart from the scene so it can be checked on
/// its own.
namespace drivetrain {

/// Engine torque (N m) at an engine speed (rpm) from a curve of (rpm, N m) points sorted by
/// rpm: linear between points, held flat before the first, 0 past maxRpm.
float torqueAt(const std::vector<Vector2>& curve, float rpm, float maxRpm);

/// The forward gear (0-based) the automatic box wants at this engine speed, one step at a
/// time: up past shiftUpRpm, down under shiftDownRpm.
int nextGear(int gear, int gearCount, float rpm, float shiftUpRpm, float shiftDownRpm);

/// Share (0..1) of the engine's pull left near the top speed: full up to 95 % of it, falling
/// to none at it, so the car settles there instead of overshooting.
float topSpeedFactor(float speedKmh, float topSpeedKmh);

}  // namespace drivetrain
}  // namespace engine::vehicles
