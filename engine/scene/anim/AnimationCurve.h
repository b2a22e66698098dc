#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/FieldValue.h"

namespace engine {

/// One key of a curve: a value at a time and the slopes on either side of it.
struct Keyframe {
  /// Position of the key on the curve's input axis.
  float time = 0;
  /// Curve value at `time`.
  float value = 0;
  /// Slope arriving at the key (value per unit of time).
  float inTangent = 0;
  /// Slope leaving the key (value per unit of time).
  float outTangent = 0;
};

/// A value as a function of one input, given by keys sorted by time and joined by cubic
/// Hermite segments. Before the first key it stays at the first value, after the last key at
/// the last value; a curve without keys reads 0.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys are sorted by time; keys with equal times keep their order.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// The curve at `time`.
  float evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

/// Scene files write a curve as {"keys": [{"time", "value", "inTangent", "outTangent"}...]};
/// missing tangents are 0.
template <>
struct ValueTraits<AnimationCurve> {
  static constexpr ValueKind kind = ValueKind::Struct;
  static void load(AnimationCurve& v, const nlohmann::json& j, LoadContext&);
  static nlohmann::json save(const AnimationCurve& v, SaveContext&);
  static std::string print(const AnimationCurve& v);
  static std::string entry(const AnimationCurve& v) { return print(v); }
  static bool parse(AnimationCurve&, const std::string&) { return false; }
};

}  // namespace engine
