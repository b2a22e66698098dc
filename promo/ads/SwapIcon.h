#pragma once

#include "engine/core/Component.h"

/// Makes its first child blink, or hides itself when the ad package hides all ads.
class SwapIcon : public engine::Component {
  SKYWAY_COMPONENT_DECL(SwapIcon)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in SwapIcon.cpp.
  int sceneIndex = 0;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  /// Every 6 s of game time the first child blinks off for half a second.
  engine::Routine blinkLoop();
};
