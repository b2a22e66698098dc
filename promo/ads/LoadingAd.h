#pragma once

#include "engine/core/Component.h"

/// On a loading panel: the banner while it shows.
class LoadingAd : public engine::Component {
  SKYWAY_COMPONENT_DECL(LoadingAd)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in LoadingAd.cpp.
  int sceneIndex = 0;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};
