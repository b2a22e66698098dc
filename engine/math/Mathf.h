#pragma once

#include <cstdint>
#include <string>

namespace engine::mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
/// Kilometres an hour in one metre a second; the level tool's sums take it in double.
inline constexpr double kKmhPerMsDouble = 3.6;
inline constexpr float kKmhPerMs = static_cast<float>(kKmhPerMsDouble);

constexpr float clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
/// Linear interpolation with t clamped to [0, 1].
constexpr float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
/// a + (b - a) t without clamping.
constexpr float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
/// Where v lies between a and b, clamped to [0, 1].
float inverseLerp(float a, float b, float v);
/// Moves a toward b by at most maxDelta without overshooting.
float moveTowards(float a, float b, float maxDelta);
/// Shortest signed difference b - a in degrees, in [-180, 180].
float deltaAngle(float a, float b);
/// Interpolates angles (degrees) the shorter way round; t clamped to [0, 1].
float lerpAngle(float a, float b, float t);
/// Rounds to the nearest integer, exact halves to the even neighbour.
int roundToInt(float v);
/// What static_cast<int> gives (toward zero), held within the int range (NaN gives 0): a
/// cast of a value past it is undefined.
int truncateToInt(double v);
float round(float v);
/// x modulo length, always in [0, length).
float repeat(float x, float length);
float sign(float v);

/// The shortest decimal text that reads back as the same 32-bit float ("0.9", "1036").
std::string formatFloat(float v);
/// Plain decimal text of an integer ("-1", "500").
std::string formatInt(std::int64_t v);

}  // namespace engine::mathf
