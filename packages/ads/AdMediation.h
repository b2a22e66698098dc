#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ads {

/// What the ad package tells its host as ads come and go. Every notice has an empty
/// default, so a host overrides only what it cares about.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void onInitialized() {}
  virtual void onInterstitialShown() {}
  virtual void onInterstitialClicked() {}
  virtual void onRewardedVideoShown() {}
  virtual void onRewardedVideoCompleted() {}
  virtual void onRewardedVideoClicked() {}
  virtual void onNativeAdLoaded() {}
  virtual void onNativeAdFailed() {}
};

/// Our ad-mediation package: every ad is a house ad of our own, shown as UI objects
/// (rectangles, pictures from the packaged "ads/" pictures, texts, buttons) that the front
/// end draws like any other UI and the pointer clicks. Full-screen ads and the banner live
/// under one root object, "HouseAds", kept across scene loads; native and icon ads are
/// children of the object the game names.
///
/// A rewarded video plays for `kRewardSeconds` of real time with a countdown and no way
/// to close it early; when the countdown ends it pays through every AdReward component
/// of the loaded scenes, and only then can it be closed.
///
/// Interstitials are paced as real mediation paces them: none until the player has
/// finished a first level (the store's progress key), then at most one per
/// "adsInterstitialMinutes" of play. Play time is the real time of the frames the player
/// can see (each frame counts at most a third of a second, so a stall adds next to
/// nothing; frames behind a minimised window add nothing), menus and pause panels included,
/// since the player is in the game there. A paced request is noted like any other; it only
/// shows nothing.
class AdMediation {
 public:
  /// Real seconds a rewarded video plays before it pays.
  static constexpr float kRewardSeconds = 5.0f;

  static AdMediation& global();

  void initialize(bool userConsent);
  bool initialized() const { return initialized_; }
  bool userConsent() const { return consent_; }
  /// Tells the listener about the package's events while it lives (empty: nobody). Held
  /// weakly: a listener that goes away with its scene or world is simply not told.
  void setListener(std::weak_ptr<AdListener> listener) { listener_ = std::move(listener); }
  std::shared_ptr<AdListener> listener() const { return listener_.lock(); }

  void hideBanner();
  void showBanner(int placement);
  void showInterstitial(int placement);
  /// A native ad inside `host` (a child of it, sized to it).
  void showNative(GameObject& host, int placement);
  void hideNative(int placement);
  /// An icon ad on `host` (a child of it); destroyIcon removes it again.
  void showIcon(GameObject& host, int placement);
  void destroyIcon(GameObject& host, int placement);
  void loadRewardedVideo(int placement);
  /// House videos are always at hand, except while one is playing.
  bool isRewardedVideoAvailable(int placement) const;
  void showRewardedVideo(int placement);
  /// The package's own setting that hides every ad ("adsHideAll").
  bool hideAllAds() const;
  /// The package's rate-us and more-apps links ("adsRateUsUrl", "adsMoreAppsUrl").
  std::string rateUsLink() const;
  std::string moreAppsLink() const;

  /// Moves a playing rewarded video and the play clock on by this much real time (the
  /// root's component calls it every frame).
  void advance(float realSeconds);
  /// Whether `object` is the package's current root (a root left over from before a reset
  /// must not move the package on a second time).
  bool isRoot(const GameObject& object) const { return root_.get() == &object; }
  /// Closes whatever full-screen ad is shown (its close button).
  void closeFullScreen();

  // State, for the console and tests.
  bool bannerShown() const;
  int bannerPlacement() const { return bannerPlacement_; }
  bool interstitialShown() const;
  /// Whether an interstitial asked for now would be shown (the first level is finished
  /// and the interval since the last one has passed).
  bool interstitialDue() const;
  bool rewardedVideoPlaying() const { return videoLeft_ > 0; }
  float rewardedVideoSecondsLeft() const { return videoLeft_; }
  /// Requests in the order made ("showBanner 3", "hideBanner", ...), since the last call.
  std::vector<std::string> takeRequests();
  /// Back to the state at program start (tests).
  void reset();

 private:
  GameObject& root();
  /// Moves the ads' root after every other root, so the ads draw on top and take presses.
  void keepOnTop();
  GameObject* part(const std::string& name);
  void note(std::string request);
  void payReward();

  bool initialized_ = false;
  bool consent_ = false;
  std::weak_ptr<AdListener> listener_;
  Ref<GameObject> root_;
  World* rootWorld_ = nullptr;
  int bannerPlacement_ = -1;
  float videoLeft_ = 0;
  bool videoPaid_ = false;
  /// Seconds of play so far, and when the last interstitial was shown on that clock.
  double playSeconds_ = 0;
  double lastInterstitialAt_ = 0;
  bool interstitialEverShown_ = false;
  std::map<int, Ref<GameObject>> natives_;
  std::vector<std::string> requests_;
};

}  // namespace engine::ads
