/*
 * Plays the first screen of the game from scene files written to a scratch folder and checks which
 * panel, splash or text is shown as consent is asked, given and withdrawn. SetUp prepares the
 * packaged files and the two scenes, load brings up a scene and lets its pictures arrive, and
 * click triggers the buttons' bound operations. Consent is carried between loads by the stored
 * ConsentAd value, and the privacy text by static members of Privacy_PolicyUIText. Time passes
 * only through the frames the tests run, so the six-second splash needs no real waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/Sprites.h"
#include "engine/scene/ui/Text.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "packages/ads/AdMediation.h"
#include "promo/ads/PelloryAds.h"
#include "promo/sdk/AdsConsentFirstController.h"
#include "promo/sdk/Privacy_PolicyUIText.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Builds one onClick entry of a scene: the object to call, the component on it and the operation's
// name. The strings must match the objects and components set up in the fixture's scene.
nlohmann::json bind(const char* operation) {
  return {{"target", "Controller"},
          {"component", "AdsConsentFirstController"},
          {"operation", operation}};
}

// A consent panel with a text and one button. It starts inactive and with its picture disabled, so
// a panel that is visible after loading was switched on by the controller and not by the scene.
nlohmann::json panel(const char* name, const char* buttonName, const char* operation) {
  return {{"name", name},
          {"active", false},
          {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"enabled", false}}}},
          {"children",
           {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}},
            {{"name", buttonName},
             {"components", {{{"type", "Button"}, {"onClick", {bind(operation)}}}}}}}}};
}

/// The first screen's consent panels, splash and privacy texts, with the packaged sample
/// pictures and privacy text, and an empty menu scene after it.
class ConsentScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    // These are static and outlive the world of a single test. Left as they were, a text read by
    // one test would still be shown in the next, and the tests with a missing or unreadable text
    // would prove nothing.
    Privacy_PolicyUIText::check = false;
    Privacy_PolicyUIText::result.clear();
    engine::Time::setTimeScale(1);
    fs::path packaged = scratch / "packaged";
    fs::create_directories(packaged / "scenes");
    // The assets are copied because some tests delete or overwrite them; the originals must stay
    // whole for the other tests.
    for (const char* f : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg", "UserContent.txt"})
      fs::copy_file(fs::path(SKYWAY_ASSETS) / f, packaged / f);
    engine::Application::setPaths(packaged, scratch / "data");
    // The privacy text is enciphered with the packaged settings' passphrase; the game has
    // none of its own.
    std::ifstream settings(fs::path(SKYWAY_ASSETS) / "app-settings.json");
    // Takes over just the one key from the packaged settings, so no other packaged setting can
    // influence these tests.
    engine::Application::setSettings(
        {{"cipherPassphrase", nlohmann::json::parse(settings)["cipherPassphrase"]}});
    // The order of objects and children matters. The OK button is added below by index, where
    // objects[2] is Canvas and its children[2] is the Tick panel, after Splash and Untick.
    nlohmann::json first = {
        {"objects",
         {{{"name", "Ads"}, {"components", {{{"type", "PelloryAds"}}}}},
          {{"name", "Controller"},
           {"components",
            {{{"type", "AdsConsentFirstController"},
              {"consentad_untickpanel", "Canvas/Untick"},
              {"consenttad_tickpanel", "Canvas/Tick"},
              {"UserSplash", "Canvas/Splash"}},
             {{"type", "Privacy_PolicyUIText"},
              {"privacyUI", {"Canvas/Untick/Text", "Canvas/Tick/Text"}}}}}},
          {{"name", "Canvas"},
           {"components", nlohmann::json::array()},
           {"children",
            {{{"name", "Splash"}, {"components", {{{"type", "Image"}, {"enabled", false}}}}},
             panel("Untick", "TickBox", "On_tickbutton"),
             panel("Tick", "UntickBox", "On_Untickbutton")}}}}}};
    // The OK button sits on the ticked panel.
    first["objects"][2]["children"][2]["children"].push_back(
        {{"name", "Ok"},
         {"components", {{{"type", "Button"}, {"onClick", {bind("On_consentokbutton")}}}}}});
    // The menu has no controller, only a text with the privacy component on the same object, so it
    // shows whether the text reaches a later scene.
    nlohmann::json menu = {{"objects",
                            {{{"name", "Privacy"},
                              {"components",
                               {{{"type", "Privacy_PolicyUIText"}, {"privacyUI", {"Privacy"}}},
                                {{"type", "Text"}}}}}}}};
    // The scenes go to disk because the world loads them by name from its scene folder. The build
    // list puts Menu after First.
    std::ofstream(packaged / "scenes" / "First.json") << first.dump();
    std::ofstream(packaged / "scenes" / "Menu.json") << menu.dump();
    world.setBuildList({"First", "Menu"});
    world.setSceneFolder(packaged / "scenes");
  }
  void TearDown() override { test::resetProcessState(); }

  // Loads a scene at once, drops the log lines of the loading itself and then runs ten frames. A
  // test that needs the lines of the loading must call loadSceneNow directly.
  void load(const std::string& scene) {
    std::string why;
    ASSERT_TRUE(world.loadSceneNow(scene, &why)) << why;
    engine::Log::takeRecent();
    runSeconds(0.2);  // the pictures come through the request client
  }
  // Runs whole frames of 0.02 s. The small tolerance keeps rounding in the sum from adding a
  // frame: 0.2 s gives ten frames, not eleven.
  void runSeconds(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) world.runFrame(0.02);
  }
  // Finds the root object by the part before the first slash and the rest of the path below its
  // transform. A path without a slash is the root itself. The check is an EXPECT because an ASSERT
  // cannot be used in a function that returns a value.
  engine::GameObject& at(const std::string& path) {
    std::string root = path.substr(0, path.find('/'));
    engine::GameObject* o = world.findObject(root, false);
    EXPECT_NE(o, nullptr) << path;
    if (root == path) return *o;
    return o->transform().find(path.substr(root.size() + 1))->gameObject();
  }
  bool shown(const std::string& path) { return at(path).activeSelf(); }
  bool click(const std::string& path) { return at(path).getComponent<engine::Button>()->click(); }
  std::string text(const std::string& path) { return at(path).getComponent<engine::Text>()->text; }
  const engine::Image& image(const std::string& path) {
    return *at(path).getComponent<engine::Image>();
  }

  testing_support::ScratchFolder scratch{"skyway-consent"};
  // Declared before the request system, which is built on it. Members are destroyed in reverse
  // order, so the request system goes first, then the world, then the folder.
  engine::World world;
  engine::HttpSystem http{world};
};

const char* const kPrivacyStart = "Skyway Stunts shows ads";

}  // namespace

TEST_F(ConsentScreen, FirstStartAsksThenShowsTheSplashAndOpensTheMenuSixSecondsAfterOk) {
  load("First");
  EXPECT_TRUE(shown("Canvas/Untick"));
  EXPECT_FALSE(shown("Canvas/Tick"));
  EXPECT_FALSE(shown("Canvas/Splash"));
  EXPECT_TRUE(image("Canvas/Untick").enabled());
  EXPECT_NE(image("Canvas/Untick").sprite, image("Canvas/Tick").sprite);
  // A search from position 0 that yields 0 means the text starts with these words, so it was
  // deciphered and not merely read.
  EXPECT_EQ(text("Canvas/Untick/Text").rfind(kPrivacyStart, 0), 0u);
  EXPECT_EQ(text("Canvas/Tick/Text"), text("Canvas/Untick/Text"));

  ASSERT_TRUE(click("Canvas/Untick/TickBox"));
  EXPECT_TRUE(shown("Canvas/Tick"));
  EXPECT_FALSE(shown("Canvas/Untick"));
  ASSERT_TRUE(click("Canvas/Tick/UntickBox"));
  EXPECT_FALSE(shown("Canvas/Tick"));
  EXPECT_TRUE(shown("Canvas/Untick"));
  // Back to the ticked panel, because the OK button sits there.
  ASSERT_TRUE(click("Canvas/Untick/TickBox"));

  // The full-screen pictures are decoded only for this screen.
  const std::vector<std::string> pictures = {image("Canvas/Untick").sprite,
                                             image("Canvas/Tick").sprite};
  for (const std::string& name : pictures) EXPECT_NE(engine::Sprites::find(name), nullptr);

  // Drops the ad requests made up to now, so that the check after OK sees just the ones OK caused,
  // in their order.
  engine::ads::AdMediation::global().takeRequests();
  ASSERT_TRUE(click("Canvas/Tick/Ok"));
  EXPECT_EQ(engine::Store::getInt("ConsentAd"), 1);
  EXPECT_TRUE(shown("Canvas/Splash"));
  EXPECT_TRUE(image("Canvas/Splash").enabled());
  EXPECT_FALSE(shown("Canvas/Tick"));
  EXPECT_FALSE(shown("Canvas/Untick"));
  EXPECT_EQ(engine::ads::AdMediation::global().takeRequests(),
            (std::vector<std::string>{"hideBanner", "showBanner 0"}));
  // Copies the name, since the image object goes away with the scene while the name is still
  // needed to look for the picture afterwards.
  const std::string splash = image("Canvas/Splash").sprite;
  // The two runs enclose the six seconds: after 5.9 s the first scene is still there, after 6.1 s
  // the menu is open.
  runSeconds(5.9);
  EXPECT_EQ(world.sceneName(), "First");
  EXPECT_NE(engine::Sprites::find(splash), nullptr);
  runSeconds(0.2);
  EXPECT_EQ(world.sceneName(), "Menu");
  // Leaving the screen lets go of its pictures.
  for (const std::string& name : pictures) EXPECT_EQ(engine::Sprites::find(name), nullptr) << name;
  EXPECT_EQ(engine::Sprites::find(splash), nullptr);
  // The text was read on the first screen; the menu's copy comes from memory.
  EXPECT_EQ(text("Privacy").rfind(kPrivacyStart, 0), 0u);
}

TEST_F(ConsentScreen, AfterConsentOnlyTheSplashShowsAndAWithdrawalAsksAgain) {
  // Stored before loading, so the controller finds consent already given when the scene starts.
  engine::Store::setInt("ConsentAd", 1);
  load("First");
  EXPECT_TRUE(shown("Canvas/Splash"));
  EXPECT_TRUE(image("Canvas/Splash").enabled());
  EXPECT_FALSE(shown("Canvas/Untick"));
  EXPECT_FALSE(shown("Canvas/Tick"));
  EXPECT_FALSE(Privacy_PolicyUIText::check);  // no consent text to show
  // The load has already run 0.2 s, so this reaches 5.9 s after the start and the next run 6.1 s.
  runSeconds(5.7);
  EXPECT_EQ(world.sceneName(), "First");
  runSeconds(0.2);
  EXPECT_EQ(world.sceneName(), "Menu");

  // Consent is still stored, so this load shows the splash again. The withdrawal sets the value to
  // 0, and it takes another load for the question to return.
  load("First");
  static_cast<AdsConsentFirstController*>(
      world.findComponent(AdsConsentFirstController::staticType()))
      ->On_withdraw();
  EXPECT_EQ(engine::Store::getInt("ConsentAd"), 0);
  load("First");
  EXPECT_TRUE(shown("Canvas/Untick"));
}

TEST_F(ConsentScreen, AMissingConsentPictureLeavesItsPanelHidden) {
  // Removes the picture of the unticked panel from the scratch copy. The ticked panel's picture
  // stays, which shows that one failed picture does not stop the other.
  fs::remove(engine::Application::packagedDataPath() / "ConsentS1.jpg");
  load("First");
  EXPECT_FALSE(shown("Canvas/Untick"));
  EXPECT_FALSE(image("Canvas/Untick").enabled());
  EXPECT_TRUE(image("Canvas/Tick").enabled());  // the second picture still loads
  bool logged = false;
  for (const std::string& line : engine::Log::takeRecent())
    logged |= line.rfind("info: filenotfound", 0) == 0;
  EXPECT_TRUE(logged);
}

TEST_F(ConsentScreen, ThePrivacyTextIsReadOncePerRun) {
  load("Menu");
  EXPECT_EQ(text("Privacy").rfind(kPrivacyStart, 0), 0u);
  // With the file gone, the second load can only show the text kept in memory from the first.
  fs::remove(engine::Application::packagedDataPath() / "UserContent.txt");
  load("Menu");
  EXPECT_EQ(text("Privacy").rfind(kPrivacyStart, 0), 0u);
}

TEST_F(ConsentScreen, AMissingPrivacyTextIsLoggedAsNotFoundWithTheReasonBelow) {
  fs::remove(engine::Application::packagedDataPath() / "UserContent.txt");
  std::string why;
  // Loads without the helper, which would throw away the log lines written while loading.
  ASSERT_TRUE(world.loadSceneNow("Menu", &why)) << why;
  runSeconds(0.2);
  EXPECT_EQ(text("Privacy"), "");
  std::vector<std::string> lines = engine::Log::takeRecent();
  // Compares whole lines, so a reason appended to the same line would make the search fail. The
  // reason, with the file's name, has to be the next line.
  auto at = std::find(lines.begin(), lines.end(), "info: filenotfound");
  ASSERT_NE(at, lines.end()) << "the text exactly, nothing after it";
  ASSERT_NE(at + 1, lines.end());
  EXPECT_NE(at[1].find("UserContent.txt"), std::string::npos) << at[1];
}

TEST_F(ConsentScreen, APrivacyTextThatDoesNotDecipherShowsNothing) {
  // Replaces the scratch copy with a text that was not made with the passphrase. The label must
  // then stay empty and an error line must be logged, rather than garbled text being shown.
  std::ofstream(engine::Application::packagedDataPath() / "UserContent.txt") << "bm90IG91cnM=";
  load("Menu");
  EXPECT_EQ(text("Privacy"), "");
  bool logged = false;
  for (const std::string& line : engine::Log::takeRecent()) logged |= line.rfind("error:", 0) == 0;
  EXPECT_TRUE(logged);
}
