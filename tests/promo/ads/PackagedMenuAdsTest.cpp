#include <string>
#include <vector>

#include "game/flow/MenuFixture.h"
#include "packages/ads/AdMediation.h"
#include "promo/ads/BackToMainMenuAd.h"
#include "promo/ads/PelloryAds.h"
#include "support/ProcessState.h"

using Requests = std::vector<std::string>;

namespace {

/// The packaged menu scene with its facade and panel hooks.
class PackagedMenuAds : public flow_tests::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    engine::ads::AdMediation::global().reset();
    PelloryAds::_instance = nullptr;
    BackToMainMenuAd::isBack = false;
  }
  void TearDown() override { test::resetProcessState(); }
  Requests requests() { return engine::ads::AdMediation::global().takeRequests(); }
};

}  // namespace

TEST_F(PackagedMenuAds, PanelsAskForTheirAdsAsThePlayerMovesThroughTheMenu) {
  load();
  // The main panel's banner, then the facade starts the package and hides it.
  EXPECT_EQ(requests(), (Requests{"hideBanner", "showBanner 1", "initialize true", "hideBanner"}));
  ASSERT_TRUE(click("Canvas/MainPanel/PlayButton"));
  EXPECT_EQ(requests(), (Requests{"showInterstitial 2", "hideBanner", "showBanner 2"}));
  ASSERT_TRUE(click("Canvas/modeSelection/Cards/ImpossibleMode"));
  EXPECT_EQ(requests(), (Requests{"hideBanner", "showBanner 3"}));
  ASSERT_TRUE(click("Canvas/Impossibletrack/BackButton"));
  // Back on the main panel: from the second showing on, an interstitial first.
  Requests back = requests();
  ASSERT_GE(back.size(), 3u);
  EXPECT_EQ(Requests(back.end() - 3, back.end()),
            (Requests{"showInterstitial 1", "hideBanner", "showBanner 1"}));
  ASSERT_TRUE(click("Canvas/MainPanel/QuitButton"));
  EXPECT_EQ(requests(), (Requests{"hideBanner", "showBanner 5"}));
  ASSERT_TRUE(click("Canvas/QuitPanel/Dialog/NoButton"));
  EXPECT_EQ(requests(), (Requests{"showInterstitial 1", "hideBanner", "showBanner 1"}));
}
