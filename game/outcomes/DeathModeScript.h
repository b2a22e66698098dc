#pragma once

#include "engine/core/Component.h"

/// A death-mode obstacle: each solid hit of the player's car takes a tenth off the
/// gameplay controller's death-mode bar; the hit that empties it fails the level, and so
/// does every hit after that.
class DeathModeScript : public engine::Component {
  SKYWAY_COMPONENT_DECL(DeathModeScript)

 public:
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  // Scene fields: each one's doc, unit included, is its string in the table in DeathModeScript.cpp.
  bool once = false;
};
