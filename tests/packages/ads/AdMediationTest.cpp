#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Text.h"
#include "engine/services/Application.h"
#include "engine/services/ProgressKeys.h"
#include "engine/services/Store.h"
#include "packages/ads/AdMediation.h"
#include "support/Probe.h"
#include "support/ProcessState.h"

using engine::ads::AdMediation;

namespace {

/// A scene whose AdReward pays into a probe's Ping, as the gameplay scene pays coins.
class HouseAds : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    // A player past the first level, whom interstitials may reach; the pacing tests start
    // from a new player themselves.
    engine::Store::setInt(engine::progress_keys::kFirstLevelFinished, 1);
    testing_support::Probe::journal().clear();
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Payee"}, {"components", {{{"type", "Probe"}, {"label", "payee"}}}}},
          {{"name", "Reward"},
           {"components",
            {{{"type", "AdReward"},
              {"onReward",
               {{{"target", "Payee"}, {"component", "Probe"}, {"operation", "Ping"}}}}}}}},
          {{"name", "Host"},
           {"components", {{{"type", "RectTransform"}, {"width", 400}, {"height", 200}}}}}}}};
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(scene, "Ads", &why)) << why;
    world.runFrame(0.02);
    testing_support::Probe::journal().clear();
  }
  void TearDown() override {
    engine::Application::setShown(true);
    AdMediation::global().reset();
    engine::Store::resetMemory();
  }

  int payments() const {
    int n = 0;
    for (const std::string& line : testing_support::Probe::journal()) n += line == "payee:Ping";
    return n;
  }
  engine::GameObject& part(const std::string& path) {
    engine::Transform* t = world.findObject("HouseAds", false)->transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  /// Frames of a fixed real length, as the console's `run` gives them.
  void runReal(double seconds, double frame = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += frame) world.runFrame(frame);
  }

  engine::World world;
};

}  // namespace

TEST_F(HouseAds, RewardedVideoCannotBeSkippedAndPaysOnceWhenItsCountdownEnds) {
  // A paused game (time scale 0, as after a fail) must not freeze the video.
  engine::Time::setTimeScale(0);
  AdMediation& ads = AdMediation::global();
  ads.showRewardedVideo(11);
  ASSERT_TRUE(part("RewardedVideo").activeSelf());
  EXPECT_FALSE(ads.isRewardedVideoAvailable(11));
  engine::GameObject& close = part("RewardedVideo/CloseVideo");
  engine::Text& countdown = *part("RewardedVideo/Countdown").getComponent<engine::Text>();
  EXPECT_EQ(countdown.text, "Reward in 5");

  runReal(4.9);
  EXPECT_EQ(countdown.text, "Reward in 1");
  EXPECT_FALSE(close.activeInHierarchy());
  EXPECT_FALSE(close.getComponent<engine::Button>()->click());
  ads.closeFullScreen();      // the close path cannot end it early either
  ads.showRewardedVideo(11);  // nor can a second request start it again
  EXPECT_TRUE(part("RewardedVideo").activeSelf());
  EXPECT_EQ(payments(), 0);

  runReal(0.2);
  EXPECT_EQ(payments(), 1);
  EXPECT_EQ(countdown.text, "Reward earned");
  ASSERT_TRUE(close.activeInHierarchy());
  runReal(3);
  EXPECT_EQ(payments(), 1);
  EXPECT_TRUE(close.getComponent<engine::Button>()->click());
  EXPECT_FALSE(part("RewardedVideo").activeSelf());
  EXPECT_TRUE(ads.isRewardedVideoAvailable(11));
  engine::Time::setTimeScale(1);
}

TEST_F(HouseAds, BannerInterstitialNativeAndIconAdsAreUiObjectsOfTheirOwn) {
  AdMediation& ads = AdMediation::global();
  engine::GameObject& host = *world.findObject("Host");
  ads.showBanner(3);
  ads.showInterstitial(3);
  ads.showNative(host, 4);
  ads.showIcon(host, 5);
  ads.showIcon(host, 5);  // one icon per object
  EXPECT_TRUE(ads.bannerShown());
  EXPECT_EQ(ads.bannerPlacement(), 3);
  EXPECT_TRUE(ads.interstitialShown());
  int natives = 0, icons = 0;
  for (engine::Transform* c : host.transform().children()) {
    natives += c->gameObject().name() == "HouseNativeAd";
    icons += c->gameObject().name() == "HouseIconAd";
  }
  EXPECT_EQ(natives, 1);
  EXPECT_EQ(icons, 1);

  EXPECT_TRUE(part("Interstitial/CloseInterstitial").getComponent<engine::Button>()->click());
  EXPECT_FALSE(ads.interstitialShown());
  ads.hideBanner();
  ads.hideNative(4);
  ads.destroyIcon(host, 5);
  world.runFrame(0.02);
  EXPECT_FALSE(ads.bannerShown());
  EXPECT_EQ(host.transform().childCount(), 0u);
  // The root outlives scene loads, like the package's own views.
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson({{"objects", nlohmann::json::array()}}, "Next", &why));
  EXPECT_NE(world.findObject("HouseAds", false), nullptr);
  EXPECT_EQ(
      ads.takeRequests(),
      (std::vector<std::string>{"showBanner 3", "showInterstitial 3", "showNative 4", "showIcon 5",
                                "showIcon 5", "hideBanner", "hideNative 4", "destroyIcon 5"}));
}

TEST_F(HouseAds, TheHideAllSettingKeepsEveryAdAway) {
  engine::Application::setSettings({{"adsHideAll", true}});
  AdMediation& ads = AdMediation::global();
  ads.showBanner(1);
  ads.showInterstitial(1);
  ads.showRewardedVideo(1);
  ads.showIcon(*world.findObject("Host"), 1);
  runReal(6);
  EXPECT_FALSE(ads.bannerShown());
  EXPECT_FALSE(ads.interstitialShown());
  EXPECT_FALSE(ads.rewardedVideoPlaying());
  EXPECT_FALSE(ads.isRewardedVideoAvailable(1));
  EXPECT_EQ(world.findObject("Host")->transform().childCount(), 0u);
  EXPECT_EQ(payments(), 0);
}

TEST_F(HouseAds, AListenerThatIsGoneIsNotTold) {
  struct Counting : engine::ads::AdListener {
    int* shown = nullptr;
    void onInterstitialShown() override { ++*shown; }
  };
  // Unpaced, so that only the listener's going away keeps the second one untold.
  engine::Application::setSettings({{"adsInterstitialMinutes", 0}});
  int shown = 0;
  auto listener = std::make_shared<Counting>();
  listener->shown = &shown;
  AdMediation::global().setListener(listener);
  AdMediation::global().showInterstitial(1);
  EXPECT_EQ(shown, 1);
  // A facade whose world ended without unloading its scene leaves no listener behind.
  listener.reset();
  AdMediation::global().closeFullScreen();
  AdMediation::global().showInterstitial(1);
  EXPECT_TRUE(AdMediation::global().interstitialShown());
  EXPECT_EQ(shown, 1);
}

TEST_F(HouseAds, InterstitialsWaitForTheFirstFinishedLevelThenComeOncePerIntervalOfPlay) {
  struct Counting : engine::ads::AdListener {
    int shown = 0;
    void onInterstitialShown() override { ++shown; }
  };
  auto listener = std::make_shared<Counting>();
  AdMediation& ads = AdMediation::global();
  ads.setListener(listener);
  struct Case {
    const char* what;
    nlohmann::json settings;
    bool firstLevelFinished;
    double everySeconds;  // a fail or a restart asks for one this often
    int shown;            // in ten minutes of play
  } cases[] = {
      {"a new player, before any level is finished", nlohmann::json::object(), false, 20, 0},
      {"the default of three minutes", nlohmann::json::object(), true, 20, 4},
      {"requests far apart", nlohmann::json::object(), true, 190, 4},
      {"a five-minute setting", {{"adsInterstitialMinutes", 5}}, true, 20, 2},
      {"pacing switched off", {{"adsInterstitialMinutes", 0}}, true, 60, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ads.reset();
    ads.setListener(listener);
    listener->shown = 0;
    engine::Application::setSettings(c.settings);
    engine::Store::setInt(engine::progress_keys::kFirstLevelFinished, c.firstLevelFinished ? 1 : 0);
    ads.takeRequests();
    int requests = 0, shown = 0;
    // The game stands paused under the fail panels; pacing goes by real time regardless.
    engine::Time::setTimeScale(0);
    for (double t = 0; t < 600 - 1e-6; t += c.everySeconds) {
      ads.showInterstitial(7);
      ++requests;
      if (ads.interstitialShown()) {
        ++shown;
        ads.closeFullScreen();
      }
      runReal(c.everySeconds, 0.25);
    }
    engine::Time::setTimeScale(1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(listener->shown, c.shown);
    // Every request is still made and noted; a paced one only shows nothing.
    EXPECT_EQ(ads.takeRequests().size(), static_cast<size_t>(requests));
  }
}

TEST_F(HouseAds, TimeBehindAMinimisedWindowIsNotPlayTime) {
  AdMediation& ads = AdMediation::global();
  ads.showInterstitial(1);
  ASSERT_TRUE(ads.interstitialShown());
  ads.closeFullScreen();
  runReal(60, 0.25);
  engine::Application::setShown(false);
  runReal(300, 0.25);
  engine::Application::setShown(true);
  ads.showInterstitial(1);
  EXPECT_FALSE(ads.interstitialShown()) << "a minute of play and five minutes away";
  runReal(120, 0.25);
  ads.showInterstitial(1);
  EXPECT_TRUE(ads.interstitialShown()) << "three minutes of play";
}

TEST_F(HouseAds, PacingLeavesTheRewardedVideoAndAnOpenInterstitialAlone) {
  AdMediation& ads = AdMediation::global();
  ads.showInterstitial(1);
  ASSERT_TRUE(ads.interstitialShown());
  ads.closeFullScreen();
  runReal(1);
  ads.showInterstitial(1);
  EXPECT_FALSE(ads.interstitialShown());
  EXPECT_FALSE(ads.interstitialDue());
  // The video the player asks for is never paced, however soon after an interstitial.
  ads.showRewardedVideo(11);
  EXPECT_TRUE(ads.rewardedVideoPlaying());
  runReal(5.2);
  EXPECT_EQ(payments(), 1);
}

TEST_F(HouseAds, FullScreenAdsShowTheirWordsOnTheCanvasAndTheCallToActionOpensOurGames) {
  AdMediation& ads = AdMediation::global();
  ads.showInterstitial(3);
  for (const char* ad : {"Interstitial", "RewardedVideo"}) {
    SCOPED_TRACE(ad);
    EXPECT_FALSE(part(std::string(ad) + "/Title").getComponent<engine::Text>()->text.empty());
    // Every word must sit whole on the 1280 x 720 canvas to be read.
    for (engine::Transform* c : part(ad).transform().children()) {
      auto* r = c->gameObject().getComponent<engine::RectTransform>();
      if (!c->gameObject().getComponent<engine::Text>() || !r) continue;
      EXPECT_LE(std::abs(r->anchoredPosition.x) + r->width / 2, 640) << c->gameObject().name();
      EXPECT_LE(std::abs(r->anchoredPosition.y) + r->height / 2, 360) << c->gameObject().name();
      EXPECT_GE(c->gameObject().getComponent<engine::Text>()->fontSize, 18);
    }
  }
  size_t before = engine::Application::openedLinks().size();
  EXPECT_TRUE(part("Interstitial/CallToAction").getComponent<engine::Button>()->click());
  ASSERT_EQ(engine::Application::openedLinks().size(), before + 1);
  EXPECT_EQ(engine::Application::openedLinks().back(), ads.moreAppsLink());
  EXPECT_TRUE(ads.interstitialShown()) << "the ad stays until it is closed";
}

namespace {

// A full-screen ad covers the scene: it is drawn after every other root and takes the
// presses, also over UI that a scene shows or loads after the ad package made its root.
TEST_F(HouseAds, FullScreenAdsStayOverTheSceneThatCameAfterThem) {
  AdMediation& ads = AdMediation::global();
  ads.hideBanner();  // makes the ads' root before the panel below
  engine::GameObject* panel = world.createObject("LaterPanel");
  ASSERT_NE(world.roots().back(), &part("Interstitial").transform().root()->gameObject());
  ads.showInterstitial(1);
  engine::GameObject* adRoot = &part("Interstitial").transform().root()->gameObject();
  EXPECT_EQ(world.roots().back(), adRoot);
  world.createObject("PanelWhileShown");
  world.runFrame(0.02);
  EXPECT_EQ(world.roots().back(), adRoot) << "a root added under the ad goes below it";
  ads.closeFullScreen();
  world.createObject("AfterTheAd");
  world.runFrame(0.02);
  EXPECT_NE(world.roots().back(), adRoot) << "a closed ad no longer pushes itself up";
  EXPECT_NE(panel, nullptr);
}

}  // namespace

// The banner sits in its own strip along the bottom of the screen, whatever its shape, and
// while it shows the game's UI is laid out above that strip.
TEST_F(HouseAds, TheBannerKeepsAStripOfItsOwnAtTheBottomOfAnyScreen) {
  AdMediation& ads = AdMediation::global();
  for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1707, 720}, {720, 1280}}) {
    engine::Screen::setSize(w, h);
    ads.showBanner(1);
    const engine::ScreenRect banner =
        part("Banner").getComponent<engine::RectTransform>()->screenRect();
    const engine::ScreenRect whole{0, 0, static_cast<float>(w), static_cast<float>(h)};
    EXPECT_TRUE(whole.holds(banner)) << w << "x" << h;
    EXPECT_NEAR(banner.bottom, 0, 0.01f) << w << "x" << h;
    EXPECT_NEAR(engine::Screen::safeArea().bottom, banner.top(), 1) << w << "x" << h;
    EXPECT_FALSE(engine::Screen::safeArea().overlaps(banner)) << w << "x" << h;
    // The strip behind it runs from edge to edge, just below the safe area.
    const engine::ScreenRect strip =
        part("BannerStrip").getComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(part("BannerStrip").activeSelf());
    EXPECT_NEAR(strip.width, static_cast<float>(w), 0.01f) << w << "x" << h;
    EXPECT_NEAR(strip.top(), engine::Screen::safeArea().bottom, 0.01f) << w << "x" << h;
    ads.hideBanner();
    EXPECT_FALSE(part("BannerStrip").activeSelf());
    EXPECT_EQ(engine::Screen::safeArea().bottom, 0) << w << "x" << h;
  }
  engine::Screen::setSize(1280, 720);
}
