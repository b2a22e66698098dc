#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// A lift marker's tag and how far it carries a car that drives into it: up (world Y), then
/// across (world X), m. The upper road is built where this leaves the car.
struct LiftMarker {
  const char* tag;
  float rise;
  float shiftX;
};
inline constexpr LiftMarker kLiftMarkers[] = {
    {"CarThoraAgy", 20, 0}, {"CarThorwOperAgy", 60, 5}, {"CarThoraAgyNew", 180, 0}};

/// The lift `marker` stands for, by its tag; null when it is no lift.
const LiftMarker* liftMarkerOf(const engine::GameObject& marker);
/// Moves `car` up by `up`, then across by `along` (world axes, m), its speed untouched.
void carryUp(engine::Transform& car, float up, float along);
