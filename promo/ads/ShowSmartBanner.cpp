/*
 * Passes its placement to the facade at each enable, which replaces any banner already up.
 */
#include "promo/ads/ShowSmartBanner.h"

#include "promo/ads/PelloryAds.h"

void ShowSmartBanner::onEnable() {
  PelloryAds::Required().ShowSmartBanner(sceneIndex);
}

SKYWAY_COMPONENT(ShowSmartBanner, engine::Component) {
  t.field("sceneIndex", &ShowSmartBanner::sceneIndex, "placement index of the ad package");
}
