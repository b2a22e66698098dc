/*
 * Holds numbers to a range in two ways: clampOr() moves a value into it without failing, require()
 * throws.
 */
#include "engine/physics/PhysicsLimits.h"

#include <cmath>

#include "engine/core/FieldValue.h"
#include "engine/math/Mathf.h"

namespace engine::physics::limits {

float clampOr(float v, float lo, float hi, float fallback) {
  // Tested first, as NaN fails both comparisons below and would come out unchanged; infinities
  // clamp to a bound.
  if (std::isnan(v)) return fallback;
  return v < lo ? lo : (v > hi ? hi : v);
}

Vector3 clampOr(Vector3 v, float lo, float hi, Vector3 fallback) {
  return {clampOr(v.x, lo, hi, fallback.x), clampOr(v.y, lo, hi, fallback.y),
          clampOr(v.z, lo, hi, fallback.z)};
}

void require(float v, float lo, float hi, const std::string& what) {
  // Written so that NaN fails too.
  if (!(v >= lo && v <= hi))
    throw SceneDataError(what + " must be within " + mathf::formatFloat(lo) + ".." +
                         mathf::formatFloat(hi) + ", not " + mathf::formatFloat(v));
}

// Components are checked in the order x, y, z, and the error names the first bad one.
void require(Vector3 v, float lo, float hi, const std::string& what) {
  require(v.x, lo, hi, what + ".x");
  require(v.y, lo, hi, what + ".y");
  require(v.z, lo, hi, what + ".z");
}

}  // namespace engine::physics::limits
