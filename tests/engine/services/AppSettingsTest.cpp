/*
 * Checks how settings are read, checked and reported. Most tests hand a JSON object to
 * Application::setSettings(), then read values through AppSettings, Application or the services
 * that depend on them, and count the log lines that resulted. A missing or wrongly typed key gives
 * its default, and only the wrong one is logged. The last test goes through
 * Application::loadSettings() instead, with files that must be turned down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/services/AppSettings.h"
#include "engine/services/Application.h"
#include "engine/services/InstalledApps.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

using engine::Application;
using engine::AppSettings;

namespace {

class AppSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    // Taking the lines also empties the log, so each test counts only what it caused itself.
    engine::Log::takeRecent();
  }
  void TearDown() override { test::resetProcessState(); }
};

// Counts lines, not occurrences: each line adds 0 or 1 however often it holds the text.
int linesContaining(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

}  // namespace

TEST_F(AppSettingsTest, MissingKeysTakeTheirDefaults) {
  Application::setSettings(nlohmann::json::object());
  EXPECT_EQ(Application::platform(), "Linux");
  EXPECT_EQ(AppSettings::text("reachability"), "auto");
  EXPECT_TRUE(AppSettings::textList("installedPackages").empty());
  EXPECT_FALSE(AppSettings::flag("adsHideAll"));
  EXPECT_EQ(AppSettings::integer("httpMaxRedirects"), 5);
  EXPECT_EQ(AppSettings::text("cipherPassphrase"), "");  // no passphrase is built in
  // Leaving a key out is normal, so nothing is logged for it.
  EXPECT_TRUE(engine::Log::takeRecent().empty());
}

TEST_F(AppSettingsTest, WrongTypesAndUnknownKeysAreReportedOnceAndIgnored) {
  // Only the platform is valid here. In the package list a single entry that is not text makes the
  // whole list count as wrong, so "com.a" is dropped too.
  Application::setSettings({{"platform", "Android"},
                            {"cipherPassphrase", 1234567890},
                            {"installedPackages", {"com.a", 7}},
                            {"httpMaxRedirects", "9"},
                            {"adsHideAll", 1},
                            {"colour", "blue"}});
  // Taken before any value is read, so the five reports must come from setSettings() itself.
  auto lines = engine::Log::takeRecent();
  EXPECT_TRUE(Application::isAndroid());
  EXPECT_EQ(AppSettings::text("cipherPassphrase"), "");  // none is built in
  EXPECT_TRUE(AppSettings::textList("installedPackages").empty());
  EXPECT_EQ(AppSettings::integer("httpMaxRedirects"), 5);
  EXPECT_FALSE(AppSettings::flag("adsHideAll"));
  for (const char* key : {"\"cipherPassphrase\"", "\"installedPackages\"", "\"httpMaxRedirects\"",
                          "\"adsHideAll\"", "\"colour\""})
    EXPECT_EQ(linesContaining(lines, key), 1) << key;
  EXPECT_EQ(lines.size(), 5u);
  // The value of the secret never reaches the log, even when it is wrong.
  EXPECT_EQ(linesContaining(lines, "1234567890"), 0);
  // Reading the keys again reports nothing more.
  AppSettings::text("cipherPassphrase");
  EXPECT_TRUE(engine::Log::takeRecent().empty());
}

TEST_F(AppSettingsTest, KnownTextKeysReadThroughTheTableWhateverTheFallback) {
  Application::setSettings({{"rateUsUrl", 5}});
  // A known key of the wrong type gives its built-in default, not the caller's fallback; the
  // fallback serves only names the table does not have, as in the next check.
  EXPECT_EQ(Application::setting("rateUsUrl", "other"), "market://details?id=com.skyway.stunts");
  EXPECT_EQ(Application::setting("notAKey", "fallback"), "fallback");
}

TEST_F(AppSettingsTest, ReachabilityAndInstalledAppsFollowTheSettings) {
  using engine::NetworkReachability;
  struct Case {
    const char* mode;
    NetworkReachability expected;
  } cases[] = {{"carrier", NetworkReachability::ViaCarrierDataNetwork},
               {"lan", NetworkReachability::ViaLocalAreaNetwork},
               {"none", NetworkReachability::NotReachable}};
  for (const Case& c : cases) {
    Application::setSettings({{"reachability", c.mode}});
    EXPECT_EQ(engine::Reachability::current(), c.expected) << c.mode;
  }
  Application::setSettings({{"reachability", "sometimes"}});
  EXPECT_EQ(engine::Reachability::current(), engine::Reachability::fromSystem());
  // Read once more on purpose: the unknown mode must still be logged only once.
  engine::Reachability::current();
  EXPECT_EQ(linesContaining(engine::Log::takeRecent(), "\"sometimes\""), 1);

  Application::setSettings({{"installedPackages", {"com.maker.racer", "com.maker.flyer"}}});
  EXPECT_TRUE(engine::InstalledApps::isInstalled("com.maker.racer"));
  // Package names are compared with case, so "Racer" does not match "racer".
  EXPECT_FALSE(engine::InstalledApps::isInstalled("com.maker.Racer"));
  EXPECT_FALSE(engine::InstalledApps::isInstalled(""));
}

// The device behind the link gives bytes without end, so a loader that read before checking the
// kind of file would not return. Each refusal must also say why.
TEST_F(AppSettingsTest, ASettingsFileThatIsNoPlainSmallFileIsRefusedAtOnce) {
  testing_support::ScratchFolder packaged{"skyway-settings"};
  // loadSettings() takes no path, so the folder has to be set before it is called.
  Application::setPaths(packaged.path(), {});
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* why;
  } cases[] = {
      {"a link to a device",
       [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
       "not a plain file"},
      {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
       "is a folder"},
      {"two megabytes",
       [](const std::filesystem::path& f) {
         // The text is well-formed JSON of just over 2 << 20 = 2097152 bytes, so its size is the
         // only reason to refuse it.
         std::ofstream(f) << "{\"platform\": \"" << std::string(2 << 20, 'x') << "\"}";
       },
       "larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    std::filesystem::path file = packaged.path() / "app-settings.json";
    // Clears what the case before left, be it a link or a folder; a link is removed without
    // touching its target.
    std::filesystem::remove_all(file);
    c.make(file);
    std::string why;
    EXPECT_FALSE(Application::loadSettings(&why)) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
}
