#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A UI slider whose value is kept within its range.
class Slider : public Component {
  SKYWAY_COMPONENT_DECL(Slider)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Slider.cpp.
  float value() const { return value_; }
  /// Sets the value, clamped to [minValue, maxValue].
  void setValue(float v);
  float minValue() const { return min_; }
  void setMinValue(float v);
  float maxValue() const { return max_; }
  void setMaxValue(float v);
  bool interactable = true;

 private:
  float value_ = 0, min_ = 0, max_ = 1;
};

}  // namespace engine
