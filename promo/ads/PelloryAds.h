#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "packages/ads/AdMediation.h"

/// The game's one door to the ad-mediation package: one per scene, reached through
/// Instance. Every request is guarded, so a failing package costs an error line, never a
/// panel or a level; nothing is retried.
class PelloryAds : public engine::Component, public engine::ads::AdListener {
  SKYWAY_COMPONENT_DECL(PelloryAds)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in PelloryAds.cpp.
  static engine::Ref<PelloryAds> _instance;
  /// The registered facade, or the first one of the loaded scene (which then registers).
  static PelloryAds* Instance();
  /// Instance for the hooks that expect a facade: without one it throws, and the engine
  /// logs the failed hook.
  static PelloryAds& Required();

  bool userConsent = false;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void HideBanner();
  void ShowSmartBanner(int Scene_Index);
  void ShowInterstitial(int Scene_Index);
  void ShowNativeAd(engine::GameObject* nativePanel, int Scene_Index);
  void HideNativeAd(int Scene_Index);
  void ShowAdIcon(engine::GameObject* adIcon, int Scene_Index);
  void HideAdIcon(engine::GameObject* adIcon, int Scene_Index);
  void MoreAppsShowAdIcon(engine::GameObject* adIcon, int Scene_Index);
  void MoreAppsHideAdIcon(engine::GameObject* adIcon, int Scene_Index);
  void ShowRewardedVideo(int Scene_Index);
  void LoadRewardedVideo(int Scene_Index);
  bool IsRewardedVideoAvailable(int Scene_Index);
  bool IsHideAds();
  void RateUs();
  void MoreApps();

 private:
  /// Runs one request of the package, writing what it throws to the error log.
  static void guard(const std::function<void()>& request);
};
