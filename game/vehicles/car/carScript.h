#pragma once

#include "engine/core/Component.h"
#include "engine/physics_scene/WheelCollider.h"

/// A minimal keyboard drive for a simple car: the space key starts it, and from then on the
/// two rear wheels are kept under a fixed motor torque for good.
class carScript : public engine::Component {
  SKYWAY_COMPONENT_DECL(carScript)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in carScript.cpp.
  engine::Ref<engine::WheelCollider> wheelRR;
  engine::Ref<engine::WheelCollider> wheelRL;
  int enginePower = 0;

  /// Driving has been started (space was pressed).
  bool started() const { return go; }

  void update() override;

 private:
  bool go = false;
};
