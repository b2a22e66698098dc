#pragma once

#include "engine/core/Component.h"

/// Shows the banner of its placement each time its object shows.
class ShowSmartBanner : public engine::Component {
  SKYWAY_COMPONENT_DECL(ShowSmartBanner)

 public:
  int sceneIndex = 0;
  void onEnable() override;
};
