/*
 * Evaluates keyframed curves and converts them to and from scene JSON. Loading checks each key,
 * gathers them in a local vector and builds a new curve, whose constructor sorts by time; the
 * binary search in evaluate relies on that order. Saving and printing walk the sorted keys, so a
 * curve is written in time order whatever order it was read in.
 */
#include "engine/scene/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::evaluate(float time) const {
  if (keys_.empty()) return 0;
  // The negated test also catches a NaN time, which gets the first value and so does not reach the
  // search below.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  // Time now lies strictly between the first and last keys, so the search finds neither begin nor
  // end and both neighbours exist. With keys at 0, 1, 1 and 2, time 1 picks the segment from the
  // second key at 1 to the key at 2: of equal times, the later key wins.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float u = (time - a.time) / span;
  float u2 = u * u;
  float u3 = u2 * u;
  // Cubic Hermite basis; tangents are per unit of time, so they scale with the span.
  float h00 = 2 * u3 - 3 * u2 + 1;
  float h10 = u3 - 2 * u2 + u;
  float h01 = -2 * u3 + 3 * u2;
  float h11 = u3 - u2;
  // Halfway, at u = 0.5, the four weights are 0.5, 0.125, 0.5 and -0.125, so zero tangents give
  // the mean of the two values.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {
// A missing required number throws and a missing optional one reads 0; refusing values that are
// not finite keeps NaN out of the time comparisons the sort depends on.
float number(const nlohmann::json& j, const char* key, bool required) {
  auto it = j.find(key);
  if (it == j.end()) {
    if (required) throw SceneDataError(std::string("a curve key needs \"") + key + "\"");
    return 0;
  }
  float v = detail::loadFloat(*it);
  if (!std::isfinite(v)) throw SceneDataError(std::string("\"") + key + "\" must be finite");
  return v;
}
}  // namespace

void ValueTraits<AnimationCurve>::load(AnimationCurve& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_object()) throw SceneDataError("expected a curve object");
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array()) throw SceneDataError("a curve needs a \"keys\" array");
  // Filled apart from v, so an error in a later key leaves the old curve untouched.
  std::vector<Keyframe> read;
  read.reserve(keys->size());
  for (const auto& k : *keys) {
    if (!k.is_object()) throw SceneDataError("expected a curve key object");
    read.push_back({number(k, "time", true), number(k, "value", true),
                    number(k, "inTangent", false), number(k, "outTangent", false)});
  }
  v = AnimationCurve(std::move(read));
}

nlohmann::json ValueTraits<AnimationCurve>::save(const AnimationCurve& v, SaveContext&) {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& k : v.keys())
    keys.push_back({{"time", k.time},
                    {"value", k.value},
                    {"inTangent", k.inTangent},
                    {"outTangent", k.outTangent}});
  return {{"keys", keys}};
}

std::string ValueTraits<AnimationCurve>::print(const AnimationCurve& v) {
  std::string out = "{\"keys\":[";
  for (size_t i = 0; i < v.keys().size(); ++i) {
    const Keyframe& k = v.keys()[i];
    if (i) out += ",";
    out += "{\"time\":" + mathf::formatFloat(k.time) + ",\"value\":" + mathf::formatFloat(k.value) +
           ",\"inTangent\":" + mathf::formatFloat(k.inTangent) +
           ",\"outTangent\":" + mathf::formatFloat(k.outTangent) + "}";
  }
  return out + "]}";
}

}  // namespace engine
