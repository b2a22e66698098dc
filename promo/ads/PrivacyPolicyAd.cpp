/*
 * Hides the banner while its object is enabled and asks for one when it is disabled.
 */
#include "promo/ads/PrivacyPolicyAd.h"

#include "engine/core/Log.h"
#include "promo/ads/PelloryAds.h"

void PrivacyPolicyAd::onEnable() {
  // Zero is reported as not set, yet the hook goes on.
  if (sceneIndex == 0) engine::Log::error("Add Scene Index in PrivacyPolicyAd");
  PelloryAds::Required().HideBanner();
}

void PrivacyPolicyAd::onDisable() {
  PelloryAds::Required().ShowSmartBanner(sceneIndex);
}

SKYWAY_COMPONENT(PrivacyPolicyAd, engine::Component) {
  t.field("sceneIndex", &PrivacyPolicyAd::sceneIndex,
          "placement of the banner once the privacy panel is gone");
}
