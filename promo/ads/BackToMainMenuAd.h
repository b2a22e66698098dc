#pragma once

#include "engine/core/Component.h"

/// On the panels the player comes back to: the banner, and from the second showing after
/// launch on an interstitial first.
class BackToMainMenuAd : public engine::Component {
  SKYWAY_COMPONENT_DECL(BackToMainMenuAd)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // BackToMainMenuAd.cpp.
  int sceneIndex = 0;
  static bool isBack;
  void onEnable() override;
};
