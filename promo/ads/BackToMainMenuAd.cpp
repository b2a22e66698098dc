/*
 * Asks the facade for ads each time the panel is enabled, with one flag shared by all panels of
 * this kind to tell the first showing from later ones.
 */
#include "promo/ads/BackToMainMenuAd.h"

#include "promo/ads/PelloryAds.h"

bool BackToMainMenuAd::isBack = false;

void BackToMainMenuAd::onEnable() {
  // Tested before it is set below: the first showing gets the banner alone.
  if (isBack) PelloryAds::Required().ShowInterstitial(sceneIndex);
  PelloryAds::Required().ShowSmartBanner(sceneIndex);
  isBack = true;
}

SKYWAY_COMPONENT(BackToMainMenuAd, engine::Component) {
  t.field("sceneIndex", &BackToMainMenuAd::sceneIndex, "placement index of the ad package");
  t.staticField("isBack", &BackToMainMenuAd::isBack,
                "a panel of this kind has been shown since launch (shared by all of them)");
}
