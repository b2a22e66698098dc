#pragma once

#include "engine/core/Component.h"

/// On a result or pause panel: banner and interstitial while shown, another banner after.
class PanelAds : public engine::Component {
  SKYWAY_COMPONENT_DECL(PanelAds)

 public:
  /// Placement shown while the panel is up.
  int PanelAdsIndex = 0;
  /// Placement of the banner once the panel is gone.
  int SmartBannerIndex = 0;
  void onEnable() override;
  void onDisable() override;
};
