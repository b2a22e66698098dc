#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A view into the scene. The drawing uses the enabled camera on an active object, the
/// one tagged "MainCamera" first.
class Camera : public Component {
  SKYWAY_COMPONENT_DECL(Camera)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Camera.cpp.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f, farClipPlane = 2000;
  float depth = 0;

  /// The enabled camera on the active object tagged "MainCamera", or nullptr; the first
  /// in scene order when there are several.
  static Camera* main();

  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
