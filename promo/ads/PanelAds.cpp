/*
 * Switches ad placements with the panel's state; ShowSmartBanner hides the current banner first,
 * so neither hook has to. Both hooks throw without a facade.
 */
#include "promo/ads/PanelAds.h"

#include "promo/ads/PelloryAds.h"

void PanelAds::onEnable() {
  PelloryAds::Required().ShowSmartBanner(PanelAdsIndex);
  PelloryAds::Required().ShowInterstitial(PanelAdsIndex);
}

void PanelAds::onDisable() {
  PelloryAds::Required().ShowSmartBanner(SmartBannerIndex);
}

SKYWAY_COMPONENT(PanelAds, engine::Component) {
  t.field("PanelAdsIndex", &PanelAds::PanelAdsIndex, "placement while the panel shows");
  t.field("SmartBannerIndex", &PanelAds::SmartBannerIndex, "banner placement after it");
}
