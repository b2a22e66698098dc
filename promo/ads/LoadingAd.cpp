#include "promo/ads/LoadingAd.h"

#include "promo/ads/PelloryAds.h"

void LoadingAd::onEnable() {
  PelloryAds::Required().ShowSmartBanner(sceneIndex);
}

// A loading panel goes away with its scene, after the scene's facade: there is then no
// banner of that scene to hide, and the next scene's facade hides the banner as it starts.
void LoadingAd::onDisable() {
  if (PelloryAds* ads = PelloryAds::Instance()) ads->HideBanner();
}

void LoadingAd::onDestroy() {
  if (PelloryAds* ads = PelloryAds::Instance()) ads->HideBanner();
}

SKYWAY_COMPONENT(LoadingAd, engine::Component) {
  t.field("sceneIndex", &LoadingAd::sceneIndex, "placement index of the ad package");
}
