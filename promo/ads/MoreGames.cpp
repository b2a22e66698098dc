/*
 * Wires the button on its own object to the facade's MoreApps when the component starts.
 */
#include "promo/ads/MoreGames.h"

#include "promo/ads/PelloryAds.h"

void MoreGames::start() {
  // Replaces whatever the scene file put in the field.
  MoreAppsButton = engine::Ref<engine::Button>::fromRaw(getComponent<engine::Button>());
  PelloryAds& ads = PelloryAds::Required();
  engine::Ref<PelloryAds> facade = engine::Ref<PelloryAds>::fromRaw(&ads);
  MoreAppsButton->addListener([facade] { facade->MoreApps(); });
}

SKYWAY_COMPONENT(MoreGames, engine::Component) {
  t.field("MoreAppsButton", &MoreGames::MoreAppsButton,
          "the button on this object, found when the component starts");
}
