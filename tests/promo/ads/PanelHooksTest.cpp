/*
 * Runs the ad components that sit on panels and checks which requests they make, and in what
 * order, when a panel is shown, hidden or destroyed. The components go through the PelloryAds
 * facade, and requests() takes what has reached the mediation since the last call, so a test calls
 * it once to clear the start-up requests and again after an action. Timed components are checked
 * just before and just after a change is due. Tests that need a second fresh start call SetUp()
 * again part way through.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/scene/ui/Button.h"
#include "engine/services/Application.h"
#include "promo/ads/PelloryAds.h"
#include "promo/ads/PelloryIconAd.h"

using ads_tests::AdsFixture;
using Requests = std::vector<std::string>;

namespace {

/// One showing or hiding of the panel and the requests it must make, in order.
struct Step {
  enum { Show, Hide, Destroy } what;
  Requests expected;
};

struct HookCase {
  const char* name;
  nlohmann::json component;
  std::vector<Step> steps;
};

}  // namespace

class PanelHooks : public AdsFixture {};

TEST_F(PanelHooks, EachHookAsksTheFacadeForItsAdsAsItsPanelShowsAndHides) {
  // A change of banner is two requests: the one showing is hidden before the next is asked for.
  const Requests banner3{"hideBanner", "showBanner 3"};
  // PanelAds gets 3 and 4 in its two fields so that a mix-up would show. LoadingAd and
  // PelloryIconAd ask for the removal twice when destroyed while showing, where hiding them asks
  // once.
  const HookCase cases[] = {
      {"SelectionSceneAds",
       {{"type", "SelectionSceneAds"}, {"sceneIndex", 3}},
       {{Step::Show, {"showInterstitial 3", "hideBanner", "showBanner 3"}},
        {Step::Hide, {}},
        {Step::Show, {"showInterstitial 3", "hideBanner", "showBanner 3"}}}},
      // Only the banner the first time after launch, an interstitial first from then on.
      {"BackToMainMenuAd",
       {{"type", "BackToMainMenuAd"}, {"sceneIndex", 3}},
       {{Step::Show, banner3},
        {Step::Hide, {}},
        {Step::Show, {"showInterstitial 3", "hideBanner", "showBanner 3"}}}},
      {"PanelAds",
       {{"type", "PanelAds"}, {"PanelAdsIndex", 3}, {"SmartBannerIndex", 4}},
       {{Step::Show, {"hideBanner", "showBanner 3", "showInterstitial 3"}},
        {Step::Hide, {"hideBanner", "showBanner 4"}}}},
      {"PrivacyPolicyAd",
       {{"type", "PrivacyPolicyAd"}, {"sceneIndex", 3}},
       {{Step::Show, {"hideBanner"}}, {Step::Hide, banner3}}},
      {"ShowSmartBanner",
       {{"type", "ShowSmartBanner"}, {"sceneIndex", 3}},
       {{Step::Show, banner3}, {Step::Hide, {}}}},
      {"LoadingAd",
       {{"type", "LoadingAd"}, {"sceneIndex", 3}},
       {{Step::Show, banner3},
        {Step::Hide, {"hideBanner"}},
        {Step::Show, banner3},
        {Step::Destroy, {"hideBanner", "hideBanner"}}}},
      {"PelloryIconAd",
       {{"type", "PelloryIconAd"}, {"sceneIndex", 3}},
       {{Step::Show, {"showIcon 3"}},
        {Step::Hide, {"destroyIcon 3"}},
        {Step::Show, {"showIcon 3"}},
        {Step::Destroy, {"destroyIcon 3", "destroyIcon 3"}}}},
      {"PelloryNativeAd",
       {{"type", "PelloryNativeAd"}, {"sceneIndex", 3}},
       {{Step::Show, {"showNative 3"}}, {Step::Hide, {"hideNative 3"}}}},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Process state is reset for each hook, so what one leaves behind doesn't reach the next.
    SetUp();
    load({facade(),
          {{"name", "Panel"},
           {"active", false},
           {"components", {{{"type", "RectTransform"}}, c.component}}}});
    // The panel was loaded inactive, so the facade's own two requests are the whole list; taking
    // them here keeps them out of the first step.
    EXPECT_EQ(requests(), (Requests{"initialize true", "hideBanner"}));
    engine::GameObject& panel = object("Panel");
    for (const Step& step : c.steps) {
      if (step.what == Step::Destroy) {
        world.destroy(&panel);
        world.runFrame(1.0 / 60);
      } else {
        panel.setActive(step.what == Step::Show);
      }
      EXPECT_EQ(requests(), step.expected);
    }
  }
}

TEST_F(PanelHooks, APanelThatGoesWithItsSceneAsksForNothingAndLogsNoError) {
  // As the gameplay scene is laid out: the facade first, the panel's canvas after it, so
  // an unload takes the facade away before the panel is switched off.
  const nlohmann::json panel = {
      {"name", "FailPanel"},
      {"components", {{{"type", "PanelAds"}, {"PanelAdsIndex", 3}, {"SmartBannerIndex", 4}}}}};
  load({facade(), panel});
  requests();
  // The retry: the same scene again, loaded over the panel that shows.
  std::string why;
  // Loaded directly and not through load(), which would throw away the log lines read below.
  ASSERT_TRUE(world.loadSceneFromJson({{"objects", {facade(), panel}}}, "Test", &why)) << why;
  world.runFrame(1.0 / 60);
  for (const std::string& line : engine::Log::takeRecent())
    EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
  // The new panel shows on loading and makes its own requests, so the list isn't empty; banner 4,
  // asked for on hiding, is the one that must be missing.
  for (const std::string& request : requests())
    EXPECT_NE(request, "showBanner 4") << "the banner after a panel that is gone";
  // Switched off while its scene stays, the panel still puts up the banner after it.
  SetUp();
  load({facade(), panel});
  requests();
  object("FailPanel").setActive(false);
  EXPECT_EQ(requests(), (Requests{"hideBanner", "showBanner 4"}));
}

TEST_F(PanelHooks, PrivacyPolicyAdWithoutAnIndexSaysSoAndStillHidesTheBanner) {
  load({facade(),
        {{"name", "Panel"}, {"active", false}, {"components", {{{"type", "PrivacyPolicyAd"}}}}}});
  requests();
  object("Panel").setActive(true);
  EXPECT_EQ(requests(), (Requests{"hideBanner"}));
  std::vector<std::string> lines = engine::Log::takeRecent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "error: Add Scene Index in PrivacyPolicyAd"),
            lines.end());
}

TEST_F(PanelHooks, TheFirstFacadeStaysRegisteredAndASecondOneRemovesItself) {
  load({facade(), {{"name", "Second"}, {"components", {{{"type", "PelloryAds"}}}}}});
  // load() has run one frame; the second facade must be gone after this one.
  world.runFrame(1.0 / 60);
  EXPECT_EQ(world.findObject("Second", false), nullptr);
  ASSERT_NE(PelloryAds::Instance(), nullptr);
  EXPECT_EQ(&PelloryAds::Instance()->gameObject(), &object("Ads"));
  // One initialisation only, with the first facade's consent.
  EXPECT_EQ(requests(), (Requests{"initialize true", "hideBanner"}));
}

TEST_F(PanelHooks, WithoutARegisteredFacadeInstanceFindsTheScenesOwn) {
  load({facade()});
  PelloryAds::_instance = nullptr;
  ASSERT_NE(PelloryAds::Instance(), nullptr);
  // Finding the facade also registers it again, so the pointer cleared above is filled.
  EXPECT_EQ(PelloryAds::_instance.get(), PelloryAds::Instance());
}

TEST_F(PanelHooks, HooksWithoutAFacadeCostAnErrorLineNotTheScene) {
  load({{{"name", "Panel"},
         {"active", false},
         {"components", {{{"type", "ShowSmartBanner"}}, {{"type", "PelloryIconAd"}}}}}});
  object("Panel").setActive(true);
  world.runFrame(1.0 / 60);
  EXPECT_EQ(requests(), Requests{});
  bool logged = false;
  for (const std::string& line : engine::Log::takeRecent())
    logged |= line.find("no PelloryAds") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(PanelHooks, FacadeRequestsThatFailAreLoggedAndNotRetried) {
  load({facade()});
  requests();
  // Both calls get a null first argument, the failure under test; together they must leave two
  // error lines and no request.
  PelloryAds::Instance()->ShowNativeAd(nullptr, 2);
  PelloryAds::Instance()->ShowAdIcon(nullptr, 2);
  EXPECT_EQ(requests(), Requests{});
  int errors = 0;
  for (const std::string& line : engine::Log::takeRecent())
    errors += line.rfind("error: PelloryAds: ", 0) == 0;
  EXPECT_EQ(errors, 2);
}

TEST_F(PanelHooks, IconAdRefreshesEveryEightSecondsAndStopsWhenHiddenInItsGap) {
  load({facade(),
        {{"name", "Icon"},
         {"components",
          {{{"type", "RectTransform"}}, {{"type", "PelloryIconAd"}, {"sceneIndex", 2}}}}}});
  requests();
  // With the frame load() ran this is about 7.92 s, short of the 8 s refresh. The next 0.2 s
  // passes 8 and the icon is destroyed; 0.5 s more passes 8.5, where it is shown again.
  runSeconds(7.9);
  EXPECT_EQ(requests(), Requests{});
  runSeconds(0.2);
  EXPECT_EQ(requests(), Requests{"destroyIcon 2"});
  runSeconds(0.5);
  EXPECT_EQ(requests(), Requests{"showIcon 2"});
  // Game time: the refresh stands still while the game is paused.
  engine::Time::setTimeScale(0);
  runSeconds(20);
  EXPECT_EQ(requests(), Requests{});
  engine::Time::setTimeScale(1);
  // The new 8 s began at about 8.5 and game time stands near 8.62, so 7.7 s reaches 16.32 and 0.3
  // s more passes 16.5.
  runSeconds(7.7);
  EXPECT_EQ(requests(), Requests{});
  runSeconds(0.3);
  EXPECT_EQ(requests(), Requests{"destroyIcon 2"});
  // Hidden during the half-second gap: the loop ends and the icon ad stays away.
  object("Icon").getComponent<PelloryIconAd>()->setEnabled(false);
  // Disabling asks for the destroy again although the icon was already taken away.
  EXPECT_EQ(requests(), Requests{"destroyIcon 2"});
  // Longer than two rounds of 8.5 s, so a loop still running would show itself.
  runSeconds(20);
  EXPECT_EQ(requests(), Requests{});
}

TEST_F(PanelHooks, SwapIconBlinksItsChildOrHidesWhenAdsAreHidden) {
  nlohmann::json swap = {
      {"name", "Swap"},
      {"components", {{{"type", "SwapIcon"}}}},
      {"children", {{{"name", "Face"}, {"components", nlohmann::json::array()}}}}};
  load({facade(), swap});
  engine::GameObject& face = object("Swap").transform().child(0)->gameObject();
  // The face is on for 6 s, then off for 0.5 s. With load()'s frame counted, the checks fall at
  // about 5.92 (on), 6.12 (off), 6.62 (on), 12.42 (on) and 12.62 (off), the second round on ending
  // at 12.5.
  runSeconds(5.9);
  EXPECT_TRUE(face.activeSelf());
  runSeconds(0.2);
  EXPECT_FALSE(face.activeSelf());
  runSeconds(0.5);
  EXPECT_TRUE(face.activeSelf());
  runSeconds(5.8);
  EXPECT_TRUE(face.activeSelf());
  runSeconds(0.2);
  EXPECT_FALSE(face.activeSelf());

  SetUp();
  // Set before the load, so the component finds it when it starts; the whole object is then
  // hidden, not just its child.
  engine::Application::setSettings({{"adsHideAll", true}});
  load({facade(), swap});
  EXPECT_FALSE(object("Swap").activeSelf());
}

TEST_F(PanelHooks, NativePanelShowsItsCloseButtonAfterFiveSecondsAndIconSwapsHide) {
  load({facade(),
        {{"name", "Cross"}, {"active", false}, {"components", nlohmann::json::array()}},
        {{"name", "Icon"}, {"components", nlohmann::json::array()}},
        {{"name", "Native"},
         {"active", false},
         {"components",
          {{{"type", "NativePanel"}, {"Cross", "Cross"}},
           {{"type", "IconEnableAndDisable"}, {"icon", "Icon"}}}}}});
  object("Native").setActive(true);
  EXPECT_FALSE(object("Icon").activeSelf());
  // The panel was inactive during load()'s frame, so the count starts at the switch above: 4.9 s
  // is short of five, 5.1 s is past it.
  runSeconds(4.9);
  EXPECT_FALSE(object("Cross").activeSelf());
  runSeconds(0.2);
  EXPECT_TRUE(object("Cross").activeSelf());
  // Hiding undoes both effects at once, with no frame run in between.
  object("Native").setActive(false);
  EXPECT_FALSE(object("Cross").activeSelf());
  EXPECT_TRUE(object("Icon").activeSelf());
}

TEST_F(PanelHooks, RateAndMoreAppsButtonsOpenThePackagesLinks) {
  engine::Application::setSettings({{"adsRateUsUrl", "market://details?id=rate.me"},
                                    {"adsMoreAppsUrl", "https://more.example/"}});
  load({facade(),
        {{"name", "Rate"}, {"components", {{{"type", "Button"}}, {{"type", "RateUS"}}}}},
        {{"name", "More"}, {"components", {{{"type", "Button"}}, {{"type", "MoreGames"}}}}}});
  // The list of opened links grows, so the two clicks are found from its length before them.
  size_t before = engine::Application::openedLinks().size();
  EXPECT_TRUE(object("Rate").getComponent<engine::Button>()->click());
  EXPECT_TRUE(object("More").getComponent<engine::Button>()->click());
  const auto& links = engine::Application::openedLinks();
  ASSERT_EQ(links.size(), before + 2);
  EXPECT_EQ(links[before], "market://details?id=rate.me");
  EXPECT_EQ(links[before + 1], "https://more.example/");
  std::vector<std::string> lines = engine::Log::takeRecent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "info: RateUs"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "info: MoreApps"), lines.end());
}
