#pragma once

#include "engine/core/Component.h"

/// An icon ad on its own object, refreshed every 8 s while shown.
class PelloryIconAd : public engine::Component {
  SKYWAY_COMPONENT_DECL(PelloryIconAd)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in PelloryIconAd.cpp.
  int sceneIndex = 0;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  /// Every 8 s of game time: the icon ad off, and half a second later on again.
  engine::Routine refreshLoop();
};
