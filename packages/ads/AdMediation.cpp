/*
 * Shows house ads (banner, interstitial, native, icon and rewarded video) as UI objects in the
 * running world. The first request that needs a screen part builds the whole tree under one root
 * that outlives scene loads; later requests switch its parts on and off. Native ads and icons hang
 * under the caller's host instead. Ad requests are noted in a list even when the ad is then
 * refused. advance moves play time and the video's countdown on and pays the reward at the end, so
 * it must be called regularly with real seconds.
 */
#include "packages/ads/AdMediation.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Text.h"
#include "engine/services/AppSettings.h"
#include "engine/services/Application.h"
#include "engine/services/ProgressKeys.h"
#include "engine/services/Store.h"
#include "packages/ads/AdReward.h"

namespace engine::ads {
namespace {

// The house ads are laid out on the game's 1280x720 canvas.
constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;
// The banner and the strip along the bottom of the screen kept for it, which the game's
// own controls stay out of while it shows.
constexpr float kBannerWidth = 728, kBannerHeight = 90;
const char* const kRootName = "HouseAds";
const char* const kNativeName = "HouseNativeAd";
const char* const kIconName = "HouseIconAd";

GameObject* makePart(GameObject& parent, const std::string& name, float width, float height,
                     float x, float y, const std::string& sprite) {
  GameObject* o = parent.world().createObject(name, &parent.transform());
  auto* r = o->addComponent<RectTransform>();
  r->width = width;
  r->height = height;
  r->anchoredPosition = {x, y};
  if (!sprite.empty()) o->addComponent<Image>()->sprite = sprite;
  return o;
}

Text* addText(GameObject& o, const std::string& value, int size) {
  auto* t = o.addComponent<Text>();
  t->text = value;
  t->fontSize = size;
  return t;
}

/// The world an ad is shown in; the package has nothing to draw on without one.
World& liveWorld() {
  World* world = World::currentOrNull();
  if (!world) throw std::runtime_error("no scene is loaded to show the ad in");
  return *world;
}

// Skips children marked destroyed but still listed, so an icon destroyed and shown again at once
// is built anew.
GameObject* childNamed(GameObject& host, const std::string& name) {
  for (Transform* child : host.transform().children())
    if (child->gameObject().name() == name && !child->gameObject().isDestroyed())
      return &child->gameObject();
  return nullptr;
}

Text* addText(GameObject& parent, const std::string& name, float width, float height, float x,
              float y, const std::string& value, int size, std::vector<float> colour) {
  Text* t = addText(*makePart(parent, name, width, height, x, y, ""), value, size);
  t->color = std::move(colour);
  return t;
}

// Colours of the texts over the ads' dark panels.
const std::vector<float> kInk{1, 1, 1, 1};
const std::vector<float> kSoftInk{0.8f, 0.85f, 0.95f, 1};
const std::vector<float> kGold{1, 0.81f, 0.24f, 1};

/// The words of a full-screen house ad, on the panel its picture leaves on the right (the
/// panel's centre is 350 right of the canvas centre; the stars sit just below the middle).
void addFullScreenCopy(GameObject& ad, const std::string& title, const std::string& tagline) {
  constexpr float kPanelX = 350, kPanelWidth = 460;
  addText(ad, "Maker", kPanelWidth, 36, kPanelX, 212, "FROM THE MAKERS OF SKYWAY STUNTS", 18,
          kGold);
  addText(ad, "Title", kPanelWidth, 150, kPanelX, 112, title, 58, kInk);
  addText(ad, "Rating", kPanelWidth, 30, kPanelX, -46, "4.8  |  1M+ players", 20, kSoftInk);
  addText(ad, "Tagline", kPanelWidth - 20, 84, kPanelX, -106, tagline, 25, kSoftInk);
}

// Rounds up, so 4.2 s left reads 5 and the count does not show 0 while time remains.
std::string countdownText(float secondsLeft) {
  return "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

}  // namespace

AdMediation& AdMediation::global() {
  static AdMediation package;
  return package;
}

void AdMediation::initialize(bool userConsent) {
  consent_ = userConsent;
  initialized_ = true;
  note(std::string("initialize ") + (userConsent ? "true" : "false"));
  // The listener is held weakly: one that is gone is passed over, and lock keeps a live one alive
  // during the call.
  if (auto l = listener_.lock()) l->onInitialized();
}

// Returns the ads' root, building the full tree when there is none, when the world has changed or
// when the old root was destroyed. Throws if no world is loaded.
GameObject& AdMediation::root() {
  World& world = liveWorld();
  GameObject* r = root_.get();
  if (r && rootWorld_ == &world && !r->isDestroyed()) return *r;
  // A new world (a test, a restart) gets its own root.
  bannerPlacement_ = -1;
  // A countdown carried over from the old root would pay a reward for a video that the new tree
  // does not show.
  videoLeft_ = 0;
  natives_.clear();
  Screen::setBannerStrip(0);
  r = world.createObject(kRootName);
  // The whole screen, whatever its shape: the banner's strip is part of it.
  auto* rect = r->addComponent<RectTransform>();
  rect->width = rect->height = 0;
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->safeArea = false;
  r->addComponent<HouseAdClock>();
  world.dontDestroyOnLoad(r);

  // The strip itself, dark from edge to edge behind the banner: the game's own UI stays
  // above it while the banner shows.
  GameObject* strip = makePart(*r, "BannerStrip", 0, kBannerHeight, 0, 0, "");
  auto* stripRect = strip->getComponent<RectTransform>();
  stripRect->anchorMin = {0, 0};
  stripRect->anchorMax = {1, 0};
  stripRect->pivot = {0.5f, 0};
  strip->addComponent<Image>()->color = {0.05f, 0.06f, 0.1f, 1};
  strip->setActive(false);
  GameObject* banner = makePart(*r, "Banner", kBannerWidth, kBannerHeight, 0, 0, "ads/banner");
  auto* bannerRect = banner->getComponent<RectTransform>();
  // Standing on the bottom edge, so it shrinks towards it.
  bannerRect->anchorMin = bannerRect->anchorMax = bannerRect->pivot = {0.5f, 0};
  bannerRect->fitInside = true;  // narrower than the banner in portrait
  addText(*makePart(*banner, "Label", kBannerWidth, kBannerHeight, 0, 0, ""),
          "More stunt games: tap here", 28);
  banner->addComponent<Button>()->addListener(
      [] { Application::openURL(AdMediation::global().moreAppsLink()); });
  banner->setActive(false);

  GameObject* interstitial =
      makePart(*r, "Interstitial", kCanvasWidth, kCanvasHeight, 0, 0, "ads/interstitial");
  interstitial->getComponent<RectTransform>()->fitInside = true;
  // Its centre is at 580, 300 from the middle of the 1280x720 canvas, so the 80-wide button keeps
  // 20 from the top and right edges.
  GameObject* close = makePart(*interstitial, "CloseInterstitial", 80, 80, kCanvasWidth / 2 - 60,
                               kCanvasHeight / 2 - 60, "ads/close");
  close->addComponent<Button>()->addListener([] { AdMediation::global().closeFullScreen(); });
  addFullScreenCopy(*interstitial, "SKY RAMP RACER",
                    "Jump the gaps, beat the clock: sixty tracks high above the valley.");
  // Like the other house ads, the call to action leads to our games in the store.
  GameObject* action = makePart(*interstitial, "CallToAction", 360, 96, 350, -205, "ads/cta");
  addText(*makePart(*action, "Label", 360, 90, 0, 4, ""), "PLAY FREE", 38);
  action->addComponent<Button>()->addListener(
      [] { Application::openURL(AdMediation::global().moreAppsLink()); });
  interstitial->setActive(false);

  GameObject* video =
      makePart(*r, "RewardedVideo", kCanvasWidth, kCanvasHeight, 0, 0, "ads/rewarded");
  video->getComponent<RectTransform>()->fitInside = true;
  addText(*makePart(*video, "Countdown", 400, 60, 0, -kCanvasHeight / 2 + 60, ""),
          countdownText(kRewardSeconds), 34);
  addFullScreenCopy(*video, "GALAXY DRIFT",
                    "Race the rings of a purple planet. New tracks every week.");
  GameObject* videoClose = makePart(*video, "CloseVideo", 80, 80, kCanvasWidth / 2 - 60,
                                    kCanvasHeight / 2 - 60, "ads/close");
  videoClose->addComponent<Button>()->addListener([] { AdMediation::global().closeFullScreen(); });
  // Off until advance reaches the end of the countdown, so the video offers no way out before
  // that.
  videoClose->setActive(false);
  video->setActive(false);

  // Stored only now that the tree is complete. Code above must not call part, which would come
  // back into root, find no valid root stored and start another tree.
  root_ = r->ref();
  rootWorld_ = &world;
  return *r;
}

// Takes a path such as RewardedVideo/CloseVideo as well as a plain name, and gives null for one
// not found. It goes through root, so even a hide request can build the tree.
GameObject* AdMediation::part(const std::string& name) {
  Transform* t = root().transform().find(name);
  return t ? &t->gameObject() : nullptr;
}

void AdMediation::note(std::string request) {
  requests_.push_back(std::move(request));
}

std::vector<std::string> AdMediation::takeRequests() {
  std::vector<std::string> out;
  out.swap(requests_);
  return out;
}

void AdMediation::hideBanner() {
  note("hideBanner");
  part("Banner")->setActive(false);
  part("BannerStrip")->setActive(false);
  Screen::setBannerStrip(0);
  bannerPlacement_ = -1;
}

void AdMediation::showBanner(int placement) {
  note("showBanner " + std::to_string(placement));
  if (hideAllAds()) return;
  part("Banner")->setActive(true);
  part("BannerStrip")->setActive(true);
  Screen::setBannerStrip(kBannerHeight);
  bannerPlacement_ = placement;
  keepOnTop();
}

void AdMediation::showInterstitial(int placement) {
  note("showInterstitial " + std::to_string(placement));
  // A running video has priority, and interstitialDue holds the pacing; a refused request is
  // dropped, not kept for later.
  if (hideAllAds() || rewardedVideoPlaying() || !interstitialDue()) return;
  part("Interstitial")->setActive(true);
  keepOnTop();
  // The interval counts from the showing, not from the closing.
  lastInterstitialAt_ = playSeconds_;
  interstitialEverShown_ = true;
  if (auto l = listener_.lock()) l->onInterstitialShown();
}

void AdMediation::showNative(GameObject& host, int placement) {
  note("showNative " + std::to_string(placement));
  if (hideAllAds()) return;
  // One native ad per placement: the old one goes first, whichever host it is on. The lookup adds
  // an empty entry for a new placement, which is filled below.
  if (GameObject* old = natives_[placement].get()) old->world().destroy(old);
  float width = 300, height = 250;
  if (auto* r = host.getComponent<RectTransform>()) {
    width = r->width;
    height = r->height;
  }
  GameObject* ad = makePart(host, kNativeName, width, height, 0, 0, "ads/native");
  addText(*makePart(*ad, "Label", width, 40, 0, -height / 2 + 25, ""), "Sponsored", 22);
  ad->addComponent<Button>()->addListener(
      [] { Application::openURL(AdMediation::global().moreAppsLink()); });
  natives_[placement] = ad->ref();
  if (auto l = listener_.lock()) l->onNativeAdLoaded();
}

void AdMediation::hideNative(int placement) {
  note("hideNative " + std::to_string(placement));
  auto it = natives_.find(placement);
  if (it == natives_.end()) return;
  if (GameObject* ad = it->second.get()) ad->world().destroy(ad);
  natives_.erase(it);
}

// The icon is found by its name under the host, not by placement, so a second request for the same
// host adds nothing and the placement serves only for the note.
void AdMediation::showIcon(GameObject& host, int placement) {
  note("showIcon " + std::to_string(placement));
  if (hideAllAds() || childNamed(host, kIconName)) return;
  float side = 100;
  // Square on the shorter side: a 300x250 host gets a 250 icon.
  if (auto* r = host.getComponent<RectTransform>()) side = std::min(r->width, r->height);
  GameObject* icon = makePart(host, kIconName, side, side, 0, 0, "ads/icon");
  icon->addComponent<Button>()->addListener(
      [] { Application::openURL(AdMediation::global().moreAppsLink()); });
}

void AdMediation::destroyIcon(GameObject& host, int placement) {
  note("destroyIcon " + std::to_string(placement));
  if (GameObject* icon = childNamed(host, kIconName)) icon->world().destroy(icon);
}

void AdMediation::loadRewardedVideo(int placement) {
  note("loadRewardedVideo " + std::to_string(placement));
}

bool AdMediation::isRewardedVideoAvailable(int) const {
  return !hideAllAds() && !rewardedVideoPlaying();
}

void AdMediation::showRewardedVideo(int placement) {
  note("showRewardedVideo " + std::to_string(placement));
  if (!isRewardedVideoAvailable(placement)) return;
  // Clears an interstitial still open, so the video does not run over it.
  part("Interstitial")->setActive(false);
  GameObject* video = part("RewardedVideo");
  video->setActive(true);
  keepOnTop();
  // The parts are reused, so the close button and text left by an earlier run are put back before
  // the countdown starts.
  part("RewardedVideo/CloseVideo")->setActive(false);
  part("RewardedVideo/Countdown")->getComponent<Text>()->text = countdownText(kRewardSeconds);
  videoLeft_ = kRewardSeconds;
  videoPaid_ = false;
  if (auto l = listener_.lock()) l->onRewardedVideoShown();
}

// The root last in the world's order lies over the others; the check avoids reordering when the
// ads are there already.
void AdMediation::keepOnTop() {
  GameObject& r = root();
  World& world = r.world();
  if (!world.roots().empty() && world.roots().back() != &r) world.bringRootToFront(&r);
}

void AdMediation::advance(float realSeconds) {
  // A scene loaded under a full-screen ad adds its roots after the ads' own: keep the ad
  // over them, where the player sees it and presses reach it first.
  if (interstitialShown() || rewardedVideoPlaying()) keepOnTop();
  // Play time stands still while the game is not shown, so time in the background does not bring
  // the next interstitial closer.
  if (Application::isShown()) playSeconds_ += realSeconds;
  // Also leaves when the ad root is gone, since the lookups below would build a new tree.
  if (videoLeft_ <= 0 || !root_.get()) return;
  videoLeft_ -= realSeconds;
  if (videoLeft_ > 0) {
    part("RewardedVideo/Countdown")->getComponent<Text>()->text = countdownText(videoLeft_);
    return;
  }
  videoLeft_ = 0;
  part("RewardedVideo/Countdown")->getComponent<Text>()->text = "Reward earned";
  part("RewardedVideo/CloseVideo")->setActive(true);
  // Paid last, so the close button is already on if a listener or a reward raises an error.
  payReward();
}

void AdMediation::payReward() {
  if (videoPaid_) return;
  // Set before anything is called, so a listener that leads back here does not pay twice.
  videoPaid_ = true;
  note("reward");
  Log::info("rewarded video watched to its end");
  if (auto l = listener_.lock()) l->onRewardedVideoCompleted();
  World& world = liveWorld();
  // The listener has heard of it first; now each active AdReward in the world pays. The search by
  // type is what makes the cast below valid.
  for (Component* c : world.findComponents(AdReward::staticType(), /*activeOnly=*/true))
    static_cast<AdReward*>(c)->pay();
}

// Shared by both close buttons, so it switches both full-screen ads off without asking which was
// open.
void AdMediation::closeFullScreen() {
  // The video cannot be skipped: its close button only exists once it has paid.
  if (rewardedVideoPlaying()) return;
  part("Interstitial")->setActive(false);
  part("RewardedVideo")->setActive(false);
}

// Looks through root_ directly instead of part, so asking does not build the tree; without a root
// the answer is no.
bool AdMediation::bannerShown() const {
  GameObject* r = root_.get();
  Transform* banner = r ? r->transform().find("Banner") : nullptr;
  return banner && banner->gameObject().activeSelf();
}

bool AdMediation::interstitialShown() const {
  GameObject* r = root_.get();
  Transform* t = r ? r->transform().find("Interstitial") : nullptr;
  return t && t->gameObject().activeSelf();
}

// None is due before the first level has been finished; after that the first is due at once and
// later ones when the interval has passed in play time. A setting of 3 minutes means 180 s since
// the last showing.
bool AdMediation::interstitialDue() const {
  if (Store::getInt(progress_keys::kFirstLevelFinished) != 1) return false;
  if (!interstitialEverShown_) return true;
  double interval = 60.0 * static_cast<double>(AppSettings::integer("adsInterstitialMinutes"));
  return playSeconds_ - lastInterstitialAt_ >= interval;
}

bool AdMediation::hideAllAds() const {
  return AppSettings::flag("adsHideAll");
}
std::string AdMediation::rateUsLink() const {
  return AppSettings::text("adsRateUsUrl");
}
std::string AdMediation::moreAppsLink() const {
  return AppSettings::text("adsMoreAppsUrl");
}

// Puts the package's state back to its start by dropping its references; it destroys no objects,
// and the next use of root builds a new tree.
void AdMediation::reset() {
  initialized_ = false;
  consent_ = false;
  listener_.reset();
  root_ = nullptr;
  rootWorld_ = nullptr;
  bannerPlacement_ = -1;
  Screen::setBannerStrip(0);
  videoLeft_ = 0;
  videoPaid_ = false;
  playSeconds_ = 0;
  lastInterstitialAt_ = 0;
  interstitialEverShown_ = false;
  natives_.clear();
  requests_.clear();
}

}  // namespace engine::ads
