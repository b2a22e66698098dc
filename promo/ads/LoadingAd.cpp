#include "promo/ads/LoadingAd.h"

#include "promo/ads/PelloryAds.h"

void LoadingAd::onEnable() {
  PelloryAds::Required().ShowSmartBanner(sceneIndex);
}
void LoadingAd::onDisable() {
  PelloryAds::Required().HideBanner();
}
void LoadingAd::onDestroy() {
  PelloryAds::Required().HideBanner();
}

SKYWAY_COMPONENT(LoadingAd, engine::Component) {
  t.field("sceneIndex", &LoadingAd::sceneIndex, "placement index");
}
