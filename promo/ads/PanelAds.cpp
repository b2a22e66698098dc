#include "promo/ads/PanelAds.h"

#include "promo/ads/PelloryAds.h"

void PanelAds::onEnable() {
  PelloryAds::Required().ShowSmartBanner(PanelAdsIndex);
  PelloryAds::Required().ShowInterstitial(PanelAdsIndex);
}

void PanelAds::onDisable() {
  // A panel that goes away with its scene (a retry or restart reloads it) has no "after":
  // the scene that follows places its own banner, and the old scene's facade, unloaded
  // before the canvas, is no longer there to ask.
  if (gameObject().isBeingDestroyed()) return;
  PelloryAds::Required().ShowSmartBanner(SmartBannerIndex);
}

SKYWAY_COMPONENT(PanelAds, engine::Component) {
  t.field("PanelAdsIndex", &PanelAds::PanelAdsIndex, "placement shown while the panel is up");
  t.field("SmartBannerIndex", &PanelAds::SmartBannerIndex,
          "placement of the banner once the panel is gone");
}
