/*
 * Wires the button on its own object to the facade's RateUs when the component starts.
 */
#include "promo/ads/RateUS.h"

#include "promo/ads/PelloryAds.h"

void RateUS::start() {
  // Replaces whatever the scene file put in the field.
  RateUSButton = engine::Ref<engine::Button>::fromRaw(getComponent<engine::Button>());
  PelloryAds& ads = PelloryAds::Required();
  engine::Ref<PelloryAds> facade = engine::Ref<PelloryAds>::fromRaw(&ads);
  RateUSButton->addListener([facade] { facade->RateUs(); });
}

SKYWAY_COMPONENT(RateUS, engine::Component) {
  t.field("RateUSButton", &RateUS::RateUSButton,
          "the button on this object, found when the component starts");
}
