#pragma once

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

/// One skid mark: fades a little every frame and is removed after a few seconds.
class SkidMarksDestr : public engine::Component {
  SKYWAY_COMPONENT_DECL(SkidMarksDestr)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in SkidMarksDestr.cpp.
  int destoryThisTime = 3;
  float alphaFade = 0.001f;

  void start() override;
  void update() override;

 private:
  engine::Ref<engine::MeshRenderer> skidMat;
  float age = 0;
};
