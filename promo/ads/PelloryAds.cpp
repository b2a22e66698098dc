/*
 * Passes the game's ad requests on to the shared AdMediation, each through guard, so that a
 * throwing package cannot break the hook or button that asked. One facade at a time is registered
 * in _instance: awake claims the place or steps aside, and Instance finds one in the current world
 * if none is registered yet. The start hook then makes the facade the package's listener and
 * initialises it. The info lines record that a request was made, not that an ad appeared.
 */
#include "promo/ads/PelloryAds.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"

using engine::Log;
using engine::ads::AdMediation;

engine::Ref<PelloryAds> PelloryAds::_instance;

// Usable before the facade's awake has run: the world is then searched and the facade found is
// registered early, which awake accepts because it compares against itself. Without a world or a
// facade the result is null.
PelloryAds* PelloryAds::Instance() {
  if (PelloryAds* registered = _instance.get()) return registered;
  try {
    engine::World* world = engine::World::currentOrNull();
    auto* found = world ? static_cast<PelloryAds*>(world->findComponent(staticType())) : nullptr;
    if (found) _instance = engine::Ref<PelloryAds>::fromRaw(found);
    return found;
  } catch (const std::exception& e) {
    Log::info(std::string("PelloryAds: no facade found: ") + e.what());
    return nullptr;
  }
}

// The throw happens outside guard, so it ends the calling hook at that point; callers that can do
// without a facade use Instance and test for null.
PelloryAds& PelloryAds::Required() {
  PelloryAds* ads = Instance();
  if (!ads) throw engine::NullReferenceError("no PelloryAds in the loaded scene");
  return *ads;
}

void PelloryAds::awake() {
  PelloryAds* registered = _instance.get();
  if (!registered) {
    _instance = engine::Ref<PelloryAds>::fromRaw(this);
  } else if (registered != this) {
    // One facade per run of scenes: a second one steps aside.
    gameObject().world().destroy(&gameObject());
  }
}

void PelloryAds::start() {
  // A facade that stepped aside in awake lives on until the frame ends; it must not
  // initialise the package a second time (with its own consent flag).
  if (_instance.get() != this) return;
  Log::info("PelloryAds: initialising the ad package");
  guard([this] {
    // The listener is set before initialize, so nothing the package reports while initialising is
    // missed. Should either call throw, the rest of the block is skipped but the banner below is
    // still hidden.
    AdMediation::global().setListener(std::static_pointer_cast<PelloryAds>(sharedFromThisBase()));
    AdMediation::global().initialize(userConsent);
  });
  // Clears a banner that the scene before may have left up.
  HideBanner();
}

// Only the current listener takes itself off: a facade that stepped aside, or one already replaced
// by the next scene's, must not cut off the one in use.
void PelloryAds::onDestroy() {
  if (AdMediation::global().listener().get() == this) AdMediation::global().setListener({});
}

// Runs the request at once, before returning, which is why callers may capture `this` and locals
// by reference. The second handler takes exceptions not derived from std::exception.
void PelloryAds::guard(const std::function<void()>& request) {
  try {
    request();
  } catch (const std::exception& e) {
    Log::error(std::string("PelloryAds: ") + e.what());
  } catch (...) {
    Log::error("PelloryAds: the ad package failed");
  }
}

void PelloryAds::HideBanner() {
  guard([] { AdMediation::global().hideBanner(); });
  Log::info("HideBanner");
}

// Hide and show are guarded apart, so a failing hide does not stop the new banner from being asked
// for.
void PelloryAds::ShowSmartBanner(int Scene_Index) {
  guard([] { AdMediation::global().hideBanner(); });
  Log::info("ShowSmartBanner");
  guard([Scene_Index] { AdMediation::global().showBanner(Scene_Index); });
}

void PelloryAds::ShowInterstitial(int Scene_Index) {
  guard([Scene_Index] { AdMediation::global().showInterstitial(Scene_Index); });
  Log::info("ShowInterstitial");
}

void PelloryAds::ShowNativeAd(engine::GameObject* nativePanel, int Scene_Index) {
  guard([nativePanel, Scene_Index] {
    // Thrown inside guard on purpose: a null panel becomes an error line and the caller carries
    // on. The icon methods below treat a null object the same way.
    if (!nativePanel) throw engine::NullReferenceError("no object to show the native ad in");
    AdMediation::global().showNative(*nativePanel, Scene_Index);
  });
  Log::info("ShowNativeAd");
}

void PelloryAds::HideNativeAd(int Scene_Index) {
  guard([Scene_Index] { AdMediation::global().hideNative(Scene_Index); });
  Log::info("HideNativeAd");
}

void PelloryAds::ShowAdIcon(engine::GameObject* adIcon, int Scene_Index) {
  guard([adIcon, Scene_Index] {
    if (!adIcon) throw engine::NullReferenceError("no object to show the icon ad on");
    AdMediation::global().showIcon(*adIcon, Scene_Index);
  });
  Log::info("ShowAdIcon");
}

void PelloryAds::HideAdIcon(engine::GameObject* adIcon, int Scene_Index) {
  guard([adIcon, Scene_Index] {
    if (!adIcon) throw engine::NullReferenceError("no object to remove the icon ad from");
    AdMediation::global().destroyIcon(*adIcon, Scene_Index);
  });
  Log::info("HideAdIcon");
}

void PelloryAds::MoreAppsShowAdIcon(engine::GameObject* adIcon, int Scene_Index) {
  guard([adIcon, Scene_Index] {
    if (!adIcon) throw engine::NullReferenceError("no object to show the icon ad on");
    AdMediation::global().showIcon(*adIcon, Scene_Index);
  });
  Log::info("MoreAppsShowAdIcon");
}

void PelloryAds::MoreAppsHideAdIcon(engine::GameObject* adIcon, int Scene_Index) {
  guard([adIcon, Scene_Index] {
    if (!adIcon) throw engine::NullReferenceError("no object to remove the icon ad from");
    AdMediation::global().destroyIcon(*adIcon, Scene_Index);
  });
  Log::info("MoreAppsHideAdIcon");
}

void PelloryAds::ShowRewardedVideo(int Scene_Index) {
  guard([Scene_Index] { AdMediation::global().showRewardedVideo(Scene_Index); });
  Log::info("ShowRewardedVideo");
}

void PelloryAds::LoadRewardedVideo(int Scene_Index) {
  guard([Scene_Index] { AdMediation::global().loadRewardedVideo(Scene_Index); });
  Log::info("ShowRewardedVideo");
}

bool PelloryAds::IsRewardedVideoAvailable(int Scene_Index) {
  // The answer stays false if the package throws, so a failure reads as no video to offer.
  bool available = false;
  guard([&] { available = AdMediation::global().isRewardedVideoAvailable(Scene_Index); });
  return available;
}

bool PelloryAds::IsHideAds() {
  // A package that throws counts as not hiding ads.
  bool hide = false;
  guard([&] { hide = AdMediation::global().hideAllAds(); });
  return hide;
}

void PelloryAds::RateUs() {
  // Fetching the link and opening it share one guard: if the link cannot be had, no page is
  // opened.
  guard([] { engine::Application::openURL(AdMediation::global().rateUsLink()); });
  Log::info("RateUs");
}

void PelloryAds::MoreApps() {
  Log::info("MoreApps");
  guard([] { engine::Application::openURL(AdMediation::global().moreAppsLink()); });
}

SKYWAY_COMPONENT(PelloryAds, engine::Component) {
  t.field("userConsent", &PelloryAds::userConsent,
          "handed to the ad-mediation package when it is initialised");
  t.staticField("_instance", &PelloryAds::_instance,
                "the registered facade (none once its scene is gone)");
  // The placement index is the button's argument (a video button passes its placement).
  t.operation("ShowRewardedVideo", &PelloryAds::ShowRewardedVideo);
  t.operation("ShowInterstitial", &PelloryAds::ShowInterstitial);
  t.operation("ShowSmartBanner", &PelloryAds::ShowSmartBanner);
  t.operation("HideBanner", &PelloryAds::HideBanner);
  t.operation("RateUs", &PelloryAds::RateUs);
  t.operation("MoreApps", &PelloryAds::MoreApps);
}
