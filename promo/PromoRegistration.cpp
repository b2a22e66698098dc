/*
 * Makes the promotion packages known to the engine: first the ad package's own types, then the
 * promotion components, then the SDK's. It also fills the console's push slot, so that a typed
 * message takes the same road as a delivered one: parsed from JSON, then handed to the shared
 * PushMessaging, whose subscribers receive it.
 */
#include "promo/PromoRegistration.h"

#include "engine/console/ConsoleExtensions.h"
#include "packages/ads/AdsRegistration.h"
#include "packages/ads/PushMessaging.h"
#include "promo/ads/BackToMainMenuAd.h"
#include "promo/ads/IconEnableAndDisable.h"
#include "promo/ads/LoadingAd.h"
#include "promo/ads/MessagingInitial.h"
#include "promo/ads/MoreGames.h"
#include "promo/ads/NativePanel.h"
#include "promo/ads/PanelAds.h"
#include "promo/ads/PelloryAds.h"
#include "promo/ads/PelloryIconAd.h"
#include "promo/ads/PelloryNativeAd.h"
#include "promo/ads/PrivacyPolicyAd.h"
#include "promo/ads/RateUS.h"
#include "promo/ads/SelectionSceneAds.h"
#include "promo/ads/ShowSmartBanner.h"
#include "promo/ads/SwapIcon.h"
#include "promo/sdk/AdIDs.h"
#include "promo/sdk/AdsConsentFirstController.h"
#include "promo/sdk/GameId.h"
#include "promo/sdk/KeepAcrossLoads.h"
#include "promo/sdk/LoadAdIcon.h"
#include "promo/sdk/MiniADdIcon_script.h"
#include "promo/sdk/PrivacyTextGetter.h"
#include "promo/sdk/Privacy_PolicyUIText.h"
#include "promo/sdk/UtilsSdk.h"
#include "promo/sdk/ZandrelAds.h"
#include "promo/sdk/Zandrellocal.h"

namespace promo {

// A second call does no harm: the push slot is simply assigned the same function again, and that
// function captures nothing, so it stays valid for as long as the slot holds it.
void registerTypes() {
  // The ad-mediation stand-in the promotion packages place in scenes.
  engine::ads::registerTypes();
  // One line per component type of the promotion packages (X::staticType();).
  BackToMainMenuAd::staticType();
  IconEnableAndDisable::staticType();
  LoadingAd::staticType();
  MessagingInitial::staticType();
  MoreGames::staticType();
  NativePanel::staticType();
  PanelAds::staticType();
  PelloryAds::staticType();
  PelloryIconAd::staticType();
  PelloryNativeAd::staticType();
  PrivacyPolicyAd::staticType();
  RateUS::staticType();
  SelectionSceneAds::staticType();
  ShowSmartBanner::staticType();
  SwapIcon::staticType();
  // The ad SDK's configuration client and icon pre-loader.
  PelloryAdSdk::AdIDs::staticType();
  PelloryAdSdk::PelloryNetworkHandlerDelegate::staticType();
  PelloryAdSdk::UtilsSdk::staticType();
  PelloryAdSdk::ZandrelAds::staticType();
  GameId::staticType();
  LoadAdIcon::staticType();
  Zandrellocal::staticType();
  AdsConsentFirstController::staticType();
  KeepAcrossLoads::staticType();
  MiniADdIcon_script::staticType();
  Privacy_PolicyUIText::staticType();
  PrivacyTextGetter::staticType();

  // `push JSON`: a push message as the messaging package would deliver it.
  engine::ConsoleExtensions::global().push = [](const std::string& json, std::string* why) {
    engine::ads::PushMessage message;
    // Text that does not parse is delivered to nobody; the false result goes back to the console,
    // and parse has `why` to put the reason in.
    if (!engine::ads::PushMessaging::parse(json, &message, why)) return false;
    // The message is moved, not copied, so it must not be read after this line.
    engine::ads::PushMessaging::global().deliver(std::move(message));
    return true;
  };
}

}  // namespace promo
