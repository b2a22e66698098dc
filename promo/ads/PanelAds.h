#pragma once

#include "engine/core/Component.h"

/// On a result or pause panel: banner and interstitial while shown, another banner after.
class PanelAds : public engine::Component {
  SKYWAY_COMPONENT_DECL(PanelAds)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in PanelAds.cpp.
  int PanelAdsIndex = 0;
  int SmartBannerIndex = 0;
  void onEnable() override;
  void onDisable() override;
};
