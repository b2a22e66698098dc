/*
 * Checks how the configuration XML becomes the ad statics: the list of icon addresses, the package
 * slots, the two addresses and the count. Each fixture test puts text into ZandrelAds::dataObj,
 * runs ParseJson and reads what that leaves in ZandrelAds, AdIDs and Zandrellocal. Those statics
 * outlive a test, so the fixture resets them before each one. GetProductName is tested by its
 * return value alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "promo/sdk/AdIDs.h"
#include "promo/sdk/ZandrelAds.h"
#include "promo/sdk/Zandrellocal.h"
#include "support/ProcessState.h"

using PelloryAdSdk::AdIDs;
using PelloryAdSdk::ZandrelAds;

namespace {

class ConfigurationParse : public testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    engine::Application::setSettings(
        {{"platform", "Android"}, {"installedPackages", {"com.maker.installed"}}});
    ZandrelAds::resetProgramState();
    AdIDs::resetProgramState();
    Zandrellocal::resetProgramState();
    engine::Log::takeRecent();
  }
  void TearDown() override { test::resetProcessState(); }

  // ParseJson takes no argument: it reads dataObj, so the text must be stored there first. The
  // text is XML, whatever the name says.
  static void parse(const std::string& xml) {
    ZandrelAds::dataObj = xml;
    ZandrelAds::ParseJson();
  }
};

const char* const kIcons = "http://backend.test/icons/";

}  // namespace

// Only the part after the last "/" counts, and its last "." starts the extension: "pkg.name.png"
// gives "pkg.name", and the dot in the folder "a.b" plays no part.
TEST(GetProductName, TakesTheLastPartWithoutItsExtension) {
  struct Case {
    const char* address;
    std::optional<std::string> product;
  } cases[] = {
      {"http://h/icons/pkg.name.png", "pkg.name"},
      {"http://h/a.b/com.maker.racer.jpg", "com.maker.racer"},
      {"http://h/icons/noextension", std::nullopt},  // no "." in the last part
      {"com.maker.racer.png", std::nullopt},         // no "/"
      {"http://h/icons/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZandrelAds::GetProductName(c.address), c.product) << c.address;
}

// The count of 5 covers Package1 to Package5. Package2 is installed, Package3 has no extension,
// Package4 is absent and Package6 lies beyond the count, which leaves the racer and the flyer.
TEST_F(ConfigurationParse, ListKeepsAddressesWithAnExtensionOfAppsNotInstalled) {
  std::string icons = kIcons;
  parse(
      "<Ads><IDs NativePopupCount=\"5\" DN=\"Maker\" UR=\"http://g\" AUR=\"http://a\" Package1=\"" +
      icons + "com.maker.racer.png\" Package2=\"" + icons +
      "com.maker.installed.png\" Package3=\"" + icons + "noextension\" Package5=\"" + icons +
      "com.maker.flyer.png\" Package6=\"" + icons + "beyond.count.png\"/></Ads>");
  EXPECT_EQ(ZandrelAds::arlist, (std::vector<std::string>{icons + "com.maker.racer.png",
                                                          icons + "com.maker.flyer.png"}));
  EXPECT_EQ(AdIDs::NativePopupCount, 5);
  // One slot for each counted package, including those that the list leaves out.
  EXPECT_EQ(ZandrelAds::arrpackages.size(), 5u);
  EXPECT_EQ(ZandrelAds::UR, "http://g");
  EXPECT_EQ(ZandrelAds::AUR, "http://a");
  EXPECT_EQ(AdIDs::DN, "Maker");
  EXPECT_EQ(Zandrellocal::xmltype, 2);  // the packaged file leads to the account request
}

TEST_F(ConfigurationParse, OnlyTheLastElementsPackagesRemain) {
  std::string icons = kIcons;
  Zandrellocal::xmltype = 1;
  parse("<Ads><IDs NativePopupCount=\"1\" DN=\"d\" UR=\"u1\" AUR=\"a1\" Package1=\"" + icons +
        "first.app.png\"/><IDs NativePopupCount=\"1\" DN=\"d\" UR=\"u2\" AUR=\"a2\" Package1=\"" +
        icons + "second.app.png\"/></Ads>");
  EXPECT_EQ(ZandrelAds::arlist, std::vector<std::string>{icons + "second.app.png"});
  EXPECT_EQ(ZandrelAds::UR, "u2");
}

TEST_F(ConfigurationParse, BrokenTextKeepsThePreviousDocumentAndBrokenElementsAbort) {
  std::string icons = kIcons;
  Zandrellocal::xmltype = 1;
  parse("<Ads><IDs NativePopupCount=\"1\" DN=\"d\" UR=\"u\" AUR=\"a\" Package1=\"" + icons +
        "kept.app.png\"/></Ads>");
  // Emptied so that the address expected below can only come from parsing again, not from the
  // first call.
  ZandrelAds::arlist.clear();
  engine::Log::takeRecent();
  // Text that is not XML: logged, and the lists are rebuilt from the previous document.
  parse("not xml at all <");
  EXPECT_EQ(ZandrelAds::arlist, std::vector<std::string>{icons + "kept.app.png"});
  auto lines = engine::Log::takeRecent();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("not XML"), std::string::npos) << lines.front();

  // Elements that abort the parse: a malformed or absurd count, a required address missing.
  for (const char* ids : {"<IDs NativePopupCount=\"two\" DN=\"d\" UR=\"u\" AUR=\"a\"/>",
                          "<IDs NativePopupCount=\"-1\" DN=\"d\" UR=\"u\" AUR=\"a\"/>",
                          "<IDs NativePopupCount=\"2000000000\" DN=\"d\" UR=\"u\" AUR=\"a\"/>",
                          "<IDs NativePopupCount=\"1\" DN=\"d\" AUR=\"a\"/>"}) {
    EXPECT_THROW(parse(std::string("<Ads>") + ids + "</Ads>"), std::runtime_error) << ids;
  }
  // No document ever loaded: the parse aborts too.
  ZandrelAds::resetProgramState();
  // The reset also dropped the previous document, so unlike the broken text above, the empty text
  // has nothing to fall back on.
  EXPECT_THROW(parse(""), std::runtime_error);
}

// The count of 1 still makes one slot, but it holds an empty string and the list gets nothing, so
// the draw for an address returns an empty string.
TEST_F(ConfigurationParse, OffAndroidTheListStaysEmpty) {
  engine::World world;  // the random draw is the world's
  engine::Application::setSettings({{"platform", "Linux"}});
  parse(std::string("<Ads><IDs NativePopupCount=\"1\" DN=\"d\" UR=\"u\" AUR=\"a\" Package1=\"") +
        kIcons + "some.app.png\"/></Ads>");
  EXPECT_TRUE(ZandrelAds::arlist.empty());
  EXPECT_EQ(ZandrelAds::arrpackages, std::vector<std::string>{""});
  EXPECT_EQ(ZandrelAds::getaddsurlpackage(), std::string());
}
