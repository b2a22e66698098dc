#pragma once

#include "engine/core/Component.h"

/// The best medal kept for one level, on that level's button in the menu: a tinted disc with
/// the medal's letter, both on this component's object, hidden while the level has none.
/// Read whenever the panel opens, so a medal won in the last drive shows on return.
class LevelMedal : public engine::Component {
  SKYWAY_COMPONENT_DECL(LevelMedal)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in LevelMedal.cpp.
  int mode = 0;
  int level = 0;
  int shown = 0;

  void onEnable() override;
};
