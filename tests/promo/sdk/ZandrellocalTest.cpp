/*
 * Runs the configuration sequence end to end: the packaged file is deciphered and parsed, the
 * account configuration is requested, then the global one, then the icons not yet cached. A test
 * writes the packaged UserDetails.xml, puts files on the local backend, calls runFirstScene and
 * checks the request log, the ad statics, the engine log and the cached files. The suite shares
 * one backend process, so served files and logged requests carry over between tests, and
 * requestsBefore marks where the current run's requests begin. The packaged and data folders are
 * new for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "promo/sdk/AdIDs.h"
#include "promo/sdk/LoadAdIcon.h"
#include "promo/sdk/StringCipher.h"
#include "promo/sdk/UtilsSdk.h"
#include "promo/sdk/ZandrelAds.h"
#include "promo/sdk/Zandrellocal.h"
#include "support/LocalBackend.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"
#include "support/TinyPng.h"

using PelloryAdSdk::ZandrelAds;
namespace fs = std::filesystem;

namespace {

const char* const kPassphrase = "Test0Pass1Word23";

// A file that cannot be opened gives an empty string, so a missing picture shows up as a failed
// comparison.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// One "IDs" element; `packages` are the icon addresses as Package1, Package2, ...
std::string configuration(const std::vector<std::string>& packages, const std::string& ur,
                          const std::string& aur) {
  // The values go in unescaped, so callers must pass addresses without quotes, ampersands or angle
  // brackets.
  std::string xml = "<Ads><IDs NativePopupCount=\"" + std::to_string(packages.size()) +
                    "\" DN=\"Maker\" UR=\"" + ur + "\" AUR=\"" + aur + "\"";
  // An empty entry keeps its number but writes no attribute: {"a", "", "b"} gives a count of 3
  // with Package1 and Package3 only.
  for (std::size_t i = 0; i < packages.size(); ++i)
    if (!packages[i].empty())
      xml += " Package" + std::to_string(i + 1) + "=\"" + packages[i] + "\"";
  return xml + "/></Ads>";
}

// Uses the passphrase that SetUp stores as cipherPassphrase, so the code under test can read the
// result.
std::string encipher(const std::string& text) {
  return PelloryAdSdk::StringCipher::Encrypt(text, kPassphrase);
}

// The first scene's SDK objects, driven frame by frame against the local backend.
class ConfigurationSequence : public testing::Test {
 protected:
  // Starting the backend launches a Python process and waits for its port file, so this is done
  // once for the suite.
  static void SetUpTestSuite() { backend = new testing_support::LocalBackend(); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  void SetUp() override {
    test::resetProcessState();
    // The data path is one level below the scratch folder, so a file written just outside it still
    // lands where a test can find it.
    engine::Application::setPaths(packaged.path(), data.path() / "app");
    fs::create_directories(data.path() / "app");
    settings = {{"platform", "Android"},
                {"reachability", "lan"},
                {"cipherPassphrase", kPassphrase},
                {"connectivityProbeUrl", ""},
                {"installedPackages", {"com.maker.installed"}}};
    engine::Application::setSettings(settings);
    engine::HttpClient::global().setAnswerWithinFrame(true);
    requestsBefore = backend->requests().size();
  }
  // The HTTP client, the settings and the paths outlive the fixture, so they are set back here,
  // before the scratch folders are destroyed with it.
  void TearDown() override {
    engine::HttpClient::global().cancelAll();
    engine::HttpClient::global().setAnswerWithinFrame(false);
    engine::Application::setSettings(nlohmann::json::object());
    engine::Application::setPaths({}, {});
  }

  // A fresh program run: the statics as at start, the first scene, frames until the
  // sequence has ended and every request is answered (or `frames` pass).
  std::vector<std::string> runFirstScene(int frames = 240) {
    // The files in the data folder are left alone, so a second call within a test acts as a later
    // start with the first run's icons still cached.
    ZandrelAds::resetProgramState();
    PelloryAdSdk::AdIDs::resetProgramState();
    PelloryAdSdk::UtilsSdk::isDebugOn = false;
    Zandrellocal::resetProgramState();
    engine::Store::resetMemory();
    engine::Log::takeRecent();
    engine::World world;
    // Declared after the world it is given, so it is destroyed first.
    engine::HttpSystem http(world);
    std::string why;
    auto scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Sdk", "components": [{"type": "Zandrellocal"}]},
      {"name": "LoadAdIcon", "components": [{"type": "LoadAdIcon"}]}]})");
    EXPECT_TRUE(world.loadSceneFromJson(scene, "Stunt_Start", &why)) << why;
    // All the frames are run, even when the sequence ends sooner: 240 steps of 1/60 s make four
    // seconds of game time, 60 steps make one.
    for (int i = 0; i < frames; ++i) world.runFrame(1.0 / 60);
    return engine::Log::takeRecent();
  }

  // The backend's log only grows, so what follows the first requestsBefore entries was asked since
  // the mark was last set.
  std::vector<std::string> newRequests() const {
    auto all = backend->requests();
    return {all.begin() + static_cast<long>(requestsBefore), all.end()};
  }

  // Replaces any earlier text. The stream is a temporary, so the file is written out and closed
  // before the next statement.
  void package(const std::string& text) {
    std::ofstream(packaged / "UserDetails.xml", std::ios::binary) << text;
  }

  static testing_support::LocalBackend* backend;
  testing_support::ScratchFolder packaged{"skyway-packaged"};
  testing_support::ScratchFolder data{"skyway-data"};
  // Kept so that a test can change one entry and hand the whole over again, as is done with the
  // reachability.
  nlohmann::json settings;
  std::size_t requestsBefore = 0;
};
testing_support::LocalBackend* ConfigurationSequence::backend = nullptr;

}  // namespace

TEST_F(ConfigurationSequence, AccountThenGlobalThenIconsOnceAcrossRuns) {
  std::string icons = backend->url("/icons/");
  const std::string& racer = testing_support::tinyPng();
  const std::string flyer = "not even a picture";
  backend->serve("icons/com.maker.racer.png", racer);
  backend->serve("icons/com.maker.flyer.png", flyer);
  backend->serve("icons/com.maker.installed.png", "installed");
  // Neither this icon nor the packaged file's is among the requests expected below: the icons
  // fetched are those of the global configuration.
  backend->serve("account.xml", encipher(configuration({icons + "account.only.png"}, "", "")));
  backend->serve(
      "global.xml",
      encipher(configuration({icons + "com.maker.racer.png", icons + "com.maker.installed.png",
                              icons + "noextension", "", icons + "com.maker.flyer.png"},
                             backend->url("/global.xml"), backend->url("/account.xml"))));
  package(encipher(configuration({icons + "packaged.only.png"}, backend->url("/global.xml"),
                                 backend->url("/account.xml"))));

  std::vector<std::string> log = runFirstScene();
  // Of the global file's five slots, one app is installed, one address has no extension and one
  // slot is empty, so two icons are requested, in slot order.
  EXPECT_EQ(newRequests(),
            (std::vector<std::string>{"/account.xml", "/global.xml", "/icons/com.maker.racer.png",
                                      "/icons/com.maker.flyer.png"}));
  EXPECT_EQ(ZandrelAds::arlist, (std::vector<std::string>{icons + "com.maker.racer.png",
                                                          icons + "com.maker.flyer.png"}));
  // A sequence that received the global configuration ends at 1; one whose account request failed
  // stays at 2.
  EXPECT_EQ(Zandrellocal::xmltype, 1);
  EXPECT_FALSE(Zandrellocal::onetimecall);
  // The cache holds a picture exactly as served, and nothing that is no picture.
  fs::path cache = engine::Application::persistentDataPath();
  EXPECT_EQ(readBytes(cache / "com.maker.racer.png"), racer);
  EXPECT_FALSE(fs::exists(cache / "com.maker.flyer.png"));
  EXPECT_FALSE(fs::exists(cache / "com.maker.installed.png"));
  for (const std::string& line : log)
    EXPECT_EQ(line.find(kPassphrase), std::string::npos) << "the passphrase was logged: " << line;

  // The next start: the configurations are asked for again, the cached icons are not, and
  // an icon changed on the server keeps its old picture.
  backend->serve("icons/com.maker.racer.png", "a newer picture");
  // Moves the mark, so that the second run is judged by its own requests.
  requestsBefore = backend->requests().size();
  runFirstScene();
  // The racer's picture is cached and not asked for again. The flyer's bytes were no picture and
  // were not stored, so that icon is requested on this start too.
  EXPECT_EQ(newRequests(), (std::vector<std::string>{"/account.xml", "/global.xml",
                                                     "/icons/com.maker.flyer.png"}));
  EXPECT_EQ(readBytes(cache / "com.maker.racer.png"), racer);
}

TEST_F(ConfigurationSequence, ConfigurationsThatCannotBeReadMakeNoRequest) {
  // The first three cases start from this text with both addresses present, so only its
  // enciphering can stop them. The corrupted one overwrites eight characters from position 10 and
  // keeps the length.
  std::string good = configuration({}, backend->url("/global.xml"), backend->url("/account.xml"));
  struct Case {
    const char* what;
    std::string packagedText;  // empty: no file at all
    bool notInitialized;       // the ads are reported as not set up
  } cases[] = {
      {"corrupted", encipher(good).replace(10, 8, "AAAAAAAA"), true},
      {"wrong passphrase", PelloryAdSdk::StringCipher::Encrypt(good, "Other0Pass1Word2"), true},
      {"not enciphered", good, true},
      {"missing", "", false},
      {"without IDs", encipher("<Ads/>"), false},
      {"empty account address", encipher(configuration({}, backend->url("/global.xml"), "")),
       false},
  };
  for (const Case& c : cases) {
    // The cases share the packaged folder. Without this, the "missing" case would read the file of
    // the case before it.
    fs::remove(packaged / "UserDetails.xml");
    if (!c.packagedText.empty()) package(c.packagedText);
    requestsBefore = backend->requests().size();
    std::vector<std::string> log = runFirstScene(60);
    EXPECT_TRUE(newRequests().empty()) << c.what;
    // The backend's log shows only requests that reached it; this also rules out one still waiting
    // in the client.
    EXPECT_EQ(engine::HttpClient::global().pending(), 0u) << c.what;
    EXPECT_TRUE(ZandrelAds::arlist.empty()) << c.what;
    for (const std::string& line : log)
      EXPECT_EQ(line.find(kPassphrase), std::string::npos) << c.what << ": " << line;
    // The failure is logged with its text exactly, and the reason on a line of its own.
    auto at = std::find(log.begin(), log.end(), "error: Ads Not Initialized");
    EXPECT_EQ(at != log.end(), c.notInitialized) << c.what;
    if (at != log.end()) {
      // Stops the test here if the message is the last line, since at[1] would then read past the
      // end.
      ASSERT_NE(at + 1, log.end()) << c.what;
      EXPECT_EQ(at[1], "error: no configuration document") << c.what;
    }
    // rfind from position 0 matches only at the start of a line, so this fails if the reason is
    // appended to the message itself.
    for (const std::string& line : log)
      EXPECT_NE(line.rfind("error: Ads Not Initialized:", 0), 0u) << c.what << ": " << line;
  }
}

TEST_F(ConfigurationSequence, FailedAccountRequestEndsTheSequenceWithoutIcons) {
  backend->serve("placeholder.html", "<html><div class=\"site-info\">parked</div></html>");
  struct Case {
    const char* what;
    std::string account;
    nlohmann::json reachability;
  } cases[] = {
      {"not found", backend->url("/_status/404"), "lan"},
      {"placeholder page", backend->url("/placeholder.html"), "lan"},
      {"unknown scheme", "ftp://127.0.0.1/account.xml", "lan"},
      {"no network", backend->url("/account.xml"), "none"},
  };
  for (const Case& c : cases) {
    settings["reachability"] = c.reachability;
    engine::Application::setSettings(settings);
    package(encipher(configuration({backend->url("/icons/packaged.app.png")},
                                   backend->url("/global.xml"), c.account)));
    requestsBefore = backend->requests().size();
    runFirstScene(60);
    auto requests = newRequests();
    // The first two cases reach the backend with the account request; the other two need not reach
    // it at all.
    EXPECT_LE(requests.size(), 1u) << c.what;
    for (const auto& r : requests) EXPECT_EQ(r.find("/global"), std::string::npos) << c.what;
    EXPECT_EQ(ZandrelAds::isadIDS_loadcounter, 1) << c.what;
    EXPECT_EQ(Zandrellocal::xmltype, 2) << c.what;
    EXPECT_FALSE(Zandrellocal::onetimecall) << c.what;
    // The packaged file was parsed before the account request failed, so its address is still in
    // the list.
    EXPECT_EQ(ZandrelAds::arlist, std::vector<std::string>{backend->url("/icons/packaged.app.png")})
        << c.what;
  }
}

TEST_F(ConfigurationSequence, IconNamesFromTheNetworkStayInsideTheDataFolder) {
  std::string icons = backend->url("/icons/");
  backend->serve("icons/...png", testing_support::tinyPng());
  backend->serve("global.xml", encipher(configuration(
                                   {icons + "...png", "file:///etc/hostname.png"},
                                   backend->url("/global.xml"), backend->url("/account.xml"))));
  // The account file's addresses are empty, yet the global file is still requested: its address
  // comes from the packaged file.
  backend->serve("account.xml", encipher(configuration({}, "", "")));
  package(encipher(configuration({}, backend->url("/global.xml"), backend->url("/account.xml"))));
  runFirstScene();
  // Only files directly inside the data folder; the file address was never read.
  fs::path cache = engine::Application::persistentDataPath();
  for (const auto& entry : fs::recursive_directory_iterator(data.path())) {
    // The walk starts above the cache, so it also meets the cache folder itself, whose parent is
    // not the cache.
    if (entry.path() == cache) continue;
    EXPECT_EQ(entry.path().parent_path(), cache) << entry.path();
    EXPECT_NE(entry.path().filename(), "hostname.png");
  }
  // Without its extension "...png" leaves the name "..", and the picture is stored with an
  // underscore in front.
  EXPECT_EQ(readBytes(cache / "_...png"), testing_support::tinyPng());
}

TEST_F(ConfigurationSequence, AnIconThatCannotComeDoesNotStopTheNextOnes) {
  std::string icons = backend->url("/icons/");
  backend->serve("icons/com.maker.later.png", testing_support::tinyPng());
  // The icon that is not on the backend comes first, so the second one arrives only if the
  // sequence goes on after a failure.
  backend->serve("global.xml", encipher(configuration(
                                   {icons + "com.maker.gone.png", icons + "com.maker.later.png"},
                                   backend->url("/global.xml"), backend->url("/account.xml"))));
  backend->serve("account.xml", encipher(configuration({}, "", "")));
  package(encipher(configuration({}, backend->url("/global.xml"), backend->url("/account.xml"))));
  runFirstScene();
  std::vector<std::string> asked = newRequests();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/icons/com.maker.gone.png"), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/icons/com.maker.later.png"), asked.end());
  fs::path cache = engine::Application::persistentDataPath();
  EXPECT_FALSE(fs::exists(cache / "com.maker.gone.png"));
  EXPECT_EQ(readBytes(cache / "com.maker.later.png"), testing_support::tinyPng());
}
