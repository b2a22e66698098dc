#pragma once

#include "engine/core/Component.h"

/// Shows the booster effect when the level starts: the first child of the active object
/// tagged "booost" is switched on.
class GCnewone : public engine::Component {
  SKYWAY_COMPONENT_DECL(GCnewone)

 public:
  engine::Ref<engine::GameObject> Bostshashka;

  void start() override;
};
