#pragma once

#include "engine/core/Component.h"

/// A level's par: the time the autopilot takes with the free car, measured by the level
/// tool and kept in the level's data, with the level's medal times beside it. Sits on the level
/// object, so the one switched on for the chosen level is the one the finish clock finds.
class ParTime : public engine::Component {
  SKYWAY_COMPONENT_DECL(ParTime)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in ParTime.cpp.
  float seconds = 0;
  float gold = 0;
  float silver = 0;
  float bronze = 0;
};
