#pragma once

#include "engine/core/Component.h"

/// On a selection panel: an interstitial and the banner each time the panel shows.
class SelectionSceneAds : public engine::Component {
  SKYWAY_COMPONENT_DECL(SelectionSceneAds)

 public:
  int sceneIndex = 0;
  void onEnable() override;
};
