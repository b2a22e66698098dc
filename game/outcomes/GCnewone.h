#pragma once

#include "engine/core/Component.h"

/// Shows the booster effect when the level starts: the first child of the active object
/// tagged "booost" is switched on.
class GCnewone : public engine::Component {
  SKYWAY_COMPONENT_DECL(GCnewone)

 public:
  /// The booster object found by its tag at start (none when there is none).
  engine::Ref<engine::GameObject> Bostshashka;

  void start() override;
};
