#pragma once

#include "engine/core/Component.h"

/// On a selection panel: an interstitial and the banner each time the panel shows.
class SelectionSceneAds : public engine::Component {
  SKYWAY_COMPONENT_DECL(SelectionSceneAds)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // SelectionSceneAds.cpp.
  int sceneIndex = 0;
  void onEnable() override;
};
