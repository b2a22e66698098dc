/*
 * Asks the facade for both ads at each enable; without a facade Required throws and neither is
 * requested.
 */
#include "promo/ads/SelectionSceneAds.h"

#include "promo/ads/PelloryAds.h"

void SelectionSceneAds::onEnable() {
  PelloryAds::Required().ShowInterstitial(sceneIndex);
  PelloryAds::Required().ShowSmartBanner(sceneIndex);
}

SKYWAY_COMPONENT(SelectionSceneAds, engine::Component) {
  t.field("sceneIndex", &SelectionSceneAds::sceneIndex, "placement index of the ad package");
}
