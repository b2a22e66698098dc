/*
 * Supplies the same two test hooks for the whole game: registerTypes hands over to the game's own
 * registration, and resetModuleState puts the statics of the game, ad and analytics code back to
 * their starting values. It defines the same functions as the engine's version, so a program can
 * link only one of the two. A new static that tests can change needs a line here, or its value
 * carries over into the next test.
 */
#include "game/GameRegistration.h"
#include "game/flow/DriveKeys.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/MainMenuHandler.h"
#include "game/outcomes/GCFailScript1.h"
#include "game/vehicles/bike/Speedometer.h"
#include "game/vehicles/car/nos.h"
#include "promo/ads/BackToMainMenuAd.h"
#include "promo/ads/PelloryAds.h"
#include "promo/analytics/CustomAnalytics.h"
#include "promo/sdk/AdIDs.h"
#include "promo/sdk/AdsConsentFirstController.h"
#include "promo/sdk/PrivacyTextGetter.h"
#include "promo/sdk/Privacy_PolicyUIText.h"
#include "promo/sdk/UtilsSdk.h"
#include "promo/sdk/ZandrelAds.h"
#include "promo/sdk/Zandrellocal.h"
#include "support/ProcessState.h"
#include "support/TestRegistration.h"

namespace test {

void registerTypes() {
  game::registerEveryModule();
}

void resetModuleState() {
  // The menu's and the level's flags, as the game starts with them.
  GamePlayHandler::isnextClick = false;
  GamePlayHandler::tfunction = false;
  MainMenuHandler::ismultiplayer = false;
  DriveKeys::chosenCarOnLoad = false;
  GCFailScript1::isfail = false;
  // Emptied so that a later test cannot reach an object left here by an earlier one.
  GamePlayHandler::inst = {};
  Speedometer::thisspeedo = {};
  nos::NOS = false;
  nos::NOSBACK = false;
  // The ad and analytics code's statics.
  PelloryAds::_instance = nullptr;
  BackToMainMenuAd::isBack = false;
  CustomAnalytics::ConsentValue = -1;
  AdsConsentFirstController::firstcount = 0;
  PrivacyTextGetter::privacy_Content.clear();
  Privacy_PolicyUIText::result.clear();
  Privacy_PolicyUIText::check = false;
  PelloryAdSdk::UtilsSdk::isDebugOn = false;
  PelloryAdSdk::AdIDs::resetProgramState();
  PelloryAdSdk::ZandrelAds::resetProgramState();
  Zandrellocal::resetProgramState();
}

}  // namespace test
