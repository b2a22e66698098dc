#include "engine/math/Mathf.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::mathf {

float inverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return clamp01((v - a) / (b - a));
}

float moveTowards(float a, float b, float maxDelta) {
  if (std::fabs(b - a) <= maxDelta) return b;
  return a + sign(b - a) * maxDelta;
}

float repeat(float x, float length) {
  float r = x - std::floor(x / length) * length;
  if (r >= length) r -= length;
  if (r < 0) r = 0;
  return r;
}

float deltaAngle(float a, float b) {
  float d = repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}

int truncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

float round(float v) {
  return std::nearbyint(v);
}  // default rounding mode: ties to even

int roundToInt(float v) {
  // Held within the int range (NaN gives 0): a cast of a float past it is undefined.
  float r = std::nearbyint(v);
  if (std::isnan(r)) return 0;
  if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

float sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}

std::string formatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // to_chars may choose exponent form for large or tiny values; keep plain decimals for
  // the usual game range so "1036" stays "1036".
  if (s.find('e') != std::string::npos && std::fabs(v) >= 1e-5f && std::fabs(v) < 1e15f) {
    res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    s.assign(buf, res.ptr);
  }
  if (s == "-0") s = "0";
  return s;
}

std::string formatInt(std::int64_t v) {
  return std::to_string(v);
}

}  // namespace engine::mathf
