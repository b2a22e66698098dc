#pragma once

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

/// The showroom's figures of the model on display: its speed, acceleration and grip as
/// bars and its class as a word, read from the model's own car figures after every frame's
/// routines, so they follow the arrows, the wrap-round to the first model and a model
/// shown at the scene's start alike. A model without figures empties the bars.
class ShowroomFigures : public engine::Component {
  SKYWAY_COMPONENT_DECL(ShowroomFigures)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in ShowroomFigures.cpp.
  engine::Ref<engine::Slider> speedBar;
  engine::Ref<engine::Slider> accelerationBar;
  engine::Ref<engine::Slider> gripBar;
  engine::Ref<engine::Text> classText;

  void lateUpdate() override;
};
