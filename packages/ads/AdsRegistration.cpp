/*
 * Touches each component's static type so its name is known to scenes.
 */
#include "packages/ads/AdsRegistration.h"

#include "packages/ads/AdReward.h"

namespace engine::ads {

void registerTypes() {
  AdReward::staticType();
  HouseAdClock::staticType();
}

}  // namespace engine::ads
