/*
 * Clamps the slider's value again whenever it or either end of the range changes.
 */
#include "engine/scene/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::setValue(float v) {
  // std::clamp needs a low end no higher than the high one; with min 5 and max 1 the value becomes
  // 5.
  value_ = std::clamp(v, min_, std::max(min_, max_));
}
void Slider::setMinValue(float v) {
  min_ = v;
  setValue(value_);
}
void Slider::setMaxValue(float v) {
  max_ = v;
  setValue(value_);
}

SKYWAY_COMPONENT(Slider, Component) {
  t.property("minValue", &Slider::minValue, &Slider::setMinValue, "lower end of the range");
  t.property("maxValue", &Slider::maxValue, &Slider::setMaxValue, "upper end of the range");
  t.property("value", &Slider::value, &Slider::setValue, "current value, within the range");
  t.field("interactable", &Slider::interactable, "whether the handle can be dragged by the player");
}

}  // namespace engine
