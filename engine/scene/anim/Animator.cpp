/*
 * Keeps animation state as plain data: setters write into maps, and getters fall back to a default
 * when nothing was set. Parameters of every kind share one map and one float slot, so setting a
 * name again with another kind replaces both its kind and its value. The typed getters read
 * whatever number is stored without checking the kind; only describeParameter looks at it.
 */
#include "engine/scene/anim/Animator.h"

#include "engine/math/Mathf.h"

namespace engine {

void Animator::setBool(const std::string& name, bool value) {
  parameters_[name] = {Kind::Bool, value ? 1.0f : 0.0f};
}
bool Animator::getBool(const std::string& name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second.value != 0;
}
void Animator::setFloat(const std::string& name, float value) {
  parameters_[name] = {Kind::Float, value};
}
float Animator::getFloat(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.value;
}
void Animator::setInteger(const std::string& name, int value) {
  // Held as a float, which represents whole numbers exactly up to 16777216 in size.
  parameters_[name] = {Kind::Int, static_cast<float>(value)};
}
int Animator::getInteger(const std::string& name) const {
  // The cast drops the fraction, so a parameter set as the float 2.7 reads 2 here; an unknown name
  // reads 0.
  return static_cast<int>(getFloat(name));
}
void Animator::setTrigger(const std::string& name) {
  parameters_[name] = {Kind::Trigger, 1};
}

std::optional<std::string> Animator::describeParameter(const std::string& name) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return std::nullopt;
  switch (it->second.kind) {
    case Kind::Bool:
    case Kind::Trigger:
      return std::string(it->second.value != 0 ? "true" : "false");
    case Kind::Int:
      return mathf::formatInt(static_cast<int>(it->second.value));
    default:
      return mathf::formatFloat(it->second.value);
  }
}

float Animator::getLayerWeight(int layer) const {
  auto it = layerWeights_.find(layer);
  // Until a weight is set, layer 0 counts fully and the other layers not at all.
  return it == layerWeights_.end() ? (layer == 0 ? 1.0f : 0.0f) : it->second;
}

Vector3 Animator::getIKPosition(AvatarGoal goal) const {
  auto it = goals_.find(goal);
  return it == goals_.end() ? Vector3{} : it->second.position;
}

SKYWAY_COMPONENT(Animator, Component) {
  t.field("controller", &Animator::controller,
          "name of the animation set (controller) the drawing uses");
  t.field("speed", &Animator::speed, "playback speed factor");
}

}  // namespace engine
