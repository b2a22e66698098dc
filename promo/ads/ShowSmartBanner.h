#pragma once

#include "engine/core/Component.h"

/// Shows the banner of its placement each time its object shows.
class ShowSmartBanner : public engine::Component {
  SKYWAY_COMPONENT_DECL(ShowSmartBanner)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in ShowSmartBanner.cpp.
  int sceneIndex = 0;
  void onEnable() override;
};
