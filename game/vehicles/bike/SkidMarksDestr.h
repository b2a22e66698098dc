#pragma once

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

/// One skid mark: fades a little every frame and is removed after a few seconds.
class SkidMarksDestr : public engine::Component {
  SKYWAY_COMPONENT_DECL(SkidMarksDestr)

 public:
  /// Seconds of game time until the mark is removed.
  int destoryThisTime = 3;
  /// Alpha the mark's colour loses per frame.
  float alphaFade = 0.001f;

  void start() override;
  void update() override;

 private:
  /// The first renderer on the mark or its children (its material), or none.
  engine::Ref<engine::MeshRenderer> skidMat;
  /// Game time the mark has been alive, s.
  float age = 0;
};
