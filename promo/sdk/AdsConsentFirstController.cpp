/*
 * Runs the first screen along one of two paths chosen by the stored "ConsentAd" value. With
 * consent, the splash loads while gotoMenu() already counts down to the menu. Without it, the
 * pictures load one after another and the screen waits: the tick buttons only swap the two panels,
 * and On_consentokbutton() stores the consent and starts gotoMenu(). The loading routines leave
 * the path last requested in imagePath1 and imagePath2, which onDestroy() uses for the release.
 */
#include "promo/sdk/AdsConsentFirstController.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpRequest.h"
#include "engine/services/Store.h"
#include "promo/ads/PelloryAds.h"
#include "promo/sdk/SdkFiles.h"

using engine::Log;
using engine::Store;

int AdsConsentFirstController::firstcount = 0;

bool AdsConsentFirstController::consentGiven() {
  return Store::getInt("ConsentAd") != 0;
}

void AdsConsentFirstController::withdrawConsent() {
  Store::setInt("ConsentAd", 0);
}

void AdsConsentFirstController::start() {
  if (consentGiven()) {
    consentad_untickpanel->setActive(false);
    // The two routines run side by side, so a slow or failed splash picture does not delay the
    // menu.
    startRoutine(loadSplash());
    startRoutine(gotoMenu());
  } else {
    startRoutine(loadConsentScreen());
  }
}

void AdsConsentFirstController::onDestroy() {
  // The splash is released by name because loadConsentScreen() reuses imagePath1 for the unticked
  // picture; on that path the field no longer holds the splash's path.
  sdkfiles::releasePicture(sdkfiles::packagedPath("UserSplash.jpg"));
  sdkfiles::releasePicture(imagePath1);
  sdkfiles::releasePicture(imagePath2);
}

engine::Routine AdsConsentFirstController::loadSplash() {
  imagePath1 = sdkfiles::packagedPath("UserSplash.jpg");
  auto request = sdkfiles::requestPicture(imagePath1);
  co_await engine::waitFor(request);
  sdkfiles::applyPicture(*request, UserSplash.get());
}

engine::Routine AdsConsentFirstController::loadConsentScreen() {
  imagePath1 = sdkfiles::packagedPath("UserSplash.jpg");
  auto splash = sdkfiles::requestPicture(imagePath1);
  co_await engine::waitFor(splash);
  sdkfiles::applyPicture(*splash, UserSplash.get());

  UserSplash->setActive(false);
  imagePath1 = sdkfiles::packagedPath("ConsentS1.jpg");
  // Consent may have been stored by the time this picture has come, so consentGiven() is asked
  // again after the wait; otherwise the panel could come up over the splash.
  auto unticked = sdkfiles::requestPicture(imagePath1);
  co_await engine::waitFor(unticked);
  // Without its picture the unticked panel stays hidden: there would be nothing to tick.
  if (sdkfiles::applyPicture(*unticked, consentad_untickpanel.get()) && !consentGiven())
    consentad_untickpanel->setActive(true);

  imagePath2 = sdkfiles::packagedPath("ConsentS2.jpg");
  auto ticked = sdkfiles::requestPicture(imagePath2);
  co_await engine::waitFor(ticked);
  sdkfiles::applyPicture(*ticked, consenttad_tickpanel.get());
}

engine::Routine AdsConsentFirstController::gotoMenu() {
  // A std::exception from the banner is logged and the routine goes on, so a start without a
  // banner still reaches the menu. The wait and the scene load come after the try block for that
  // reason.
  try {
    UserSplash->setActive(true);
    consentad_untickpanel->setActive(false);
    consenttad_tickpanel->setActive(false);
    PelloryAds::Required().ShowSmartBanner(0);
  } catch (const std::exception&) {
    Log::info("Pre Splash Screen Fail ShowBigBannerTopLeft");
  }
  co_await engine::waitSeconds(6);
  engine::SceneManager::loadScene(1);
}

void AdsConsentFirstController::On_tickbutton() {
  consenttad_tickpanel->setActive(true);
  consentad_untickpanel->setActive(false);
}

void AdsConsentFirstController::On_Untickbutton() {
  consenttad_tickpanel->setActive(false);
  consentad_untickpanel->setActive(true);
}

void AdsConsentFirstController::On_consentokbutton() {
  UserSplash->setActive(true);
  consenttad_tickpanel->setActive(false);
  consentad_untickpanel->setActive(false);
  Store::setInt("ConsentAd", 1);
  startRoutine(gotoMenu());
}

void AdsConsentFirstController::On_withdraw() {
  withdrawConsent();
}

// Stores the consent and nothing more: unlike On_consentokbutton() it leaves the panels alone and
// does not start gotoMenu().
void AdsConsentFirstController::On_consentokMainbutton() {
  Store::setInt("ConsentAd", 1);
}

SKYWAY_COMPONENT(AdsConsentFirstController, engine::Component) {
  using C = AdsConsentFirstController;
  t.field("consentad_untickpanel", &C::consentad_untickpanel,
          "panel shown while the consent box is unticked");
  t.field("consenttad_tickpanel", &C::consenttad_tickpanel,
          "panel shown while the consent box is ticked");
  t.field("UserSplash", &C::UserSplash, "the splash picture's object");
  t.field("imagePath1", &C::imagePath1, "path being loaded");
  t.field("imagePath2", &C::imagePath2, "path being loaded");
  t.staticField("firstcount", &C::firstcount, "kept from the SDK; nothing reads it");
  t.operation("On_tickbutton", &C::On_tickbutton);
  t.operation("On_Untickbutton", &C::On_Untickbutton);
  t.operation("On_consentokbutton", &C::On_consentokbutton);
  t.operation("On_withdraw", &C::On_withdraw);
  t.operation("On_consentokMainbutton", &C::On_consentokMainbutton);
  t.routine("gotoMenu", &C::gotoMenu);
}
