/*
 * Calls staticType() on both ad components so scenes can name them.
 */
#include "engine/ads/AdsRegistration.h"

#include "engine/ads/AdReward.h"

namespace engine::ads {

void registerTypes() {
  AdReward::staticType();
  HouseAdClock::staticType();
}

}  // namespace engine::ads
