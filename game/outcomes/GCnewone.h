#pragma once

#include "engine/core/Component.h"

/// Shows the booster effect when the level starts: the first child of the active object
/// tagged "booost" is switched on.
class GCnewone : public engine::Component {
  SKYWAY_COMPONENT_DECL(GCnewone)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in GCnewone.cpp.
  engine::Ref<engine::GameObject> Bostshashka;

  void start() override;
};
