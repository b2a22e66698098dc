/*
 * Fetches the ad configuration and turns it into the static values the SDK works from. setConfig()
 * tests the network and sends the request; init() takes the outcome, deciphers it and passes it
 * through setDataObj() and ParseJson() to getIDs(), which reads the "IDs" elements.
 * ConfigKind::xmltype decides which values are read, and getIDs() itself moves it on to the next
 * kind. setConfig() has to come first, because HaltEverything, which it sets, makes init() do
 * nothing.
 */
#include "promo/sdk/ZandrelAds.h"

#include <charconv>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/AppSettings.h"
#include "engine/services/Application.h"
#include "engine/services/InstalledApps.h"
#include "promo/sdk/AdIDs.h"
#include "promo/sdk/ConfigKind.h"
#include "promo/sdk/NetworkHandler.h"
#include "promo/sdk/StringCipher.h"
#include "promo/sdk/UtilsSdk.h"

namespace PelloryAdSdk {
namespace {

// A configuration announcing more entries than this is not one of ours: the count would
// only make the parse allocate and loop for nothing.
constexpr int kMaxPromotedApps = 1000;

// An absent attribute means 0, but one that is present must be a whole number from 0 to 1000 and
// nothing else. "12" gives 12, while "12a" leaves a character unread, " 5" and "" do not convert,
// and "1001" is over the limit; each of these throws.
int popupCountOf(const pugi::xml_node& ids) {
  pugi::xml_attribute a = ids.attribute("NativePopupCount");
  if (!a) return 0;
  std::string text = a.value();
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || n < 0 ||
      n > kMaxPromotedApps)
    throw std::runtime_error("malformed NativePopupCount \"" + text + "\"");
  return n;
}

// Only a missing attribute throws; one that is present but empty is returned as empty text.
std::string requiredAttribute(const pugi::xml_node& ids, const char* name) {
  pugi::xml_attribute a = ids.attribute(name);
  if (!a) throw std::runtime_error(std::string("configuration without \"") + name + "\"");
  return a.value();
}

}  // namespace

std::string ZandrelAds::dataObj;
bool ZandrelAds::isDataRead = false;
std::string ZandrelAds::packageName;
std::string ZandrelAds::UR;
std::string ZandrelAds::AUR;
std::string ZandrelAds::GUR;
std::vector<std::string> ZandrelAds::arrpackages;
std::vector<std::string> ZandrelAds::arlist;
int ZandrelAds::ScreenOrientation_Landscape = 1;
int ZandrelAds::ScreenOrientation_Portrait = 2;
int ZandrelAds::Current_ScreenOrientation = 1;
int ZandrelAds::isadIDS_loadcounter = 0;
bool ZandrelAds::zandrelAdsSdk_initialized = false;
std::shared_ptr<pugi::xml_document> ZandrelAds::xmlObj;
bool ZandrelAds::HaltEverything = false;

// Puts this class's statics back to their initial values; ConfigKind, AdIDs and UtilsSdk keep
// theirs.
void ZandrelAds::resetProgramState() {
  dataObj.clear();
  isDataRead = false;
  packageName.clear();
  UR.clear();
  AUR.clear();
  GUR.clear();
  arrpackages.clear();
  arlist.clear();
  ScreenOrientation_Landscape = 1;
  ScreenOrientation_Portrait = 2;
  Current_ScreenOrientation = 1;
  isadIDS_loadcounter = 0;
  zandrelAdsSdk_initialized = false;
  xmlObj.reset();
  HaltEverything = false;
}

void ZandrelAds::setConfig(bool debugMode, const std::string& mpackageName,
                           const std::string& AppName, const std::string& AppBundleVersion,
                           NetworkHandler& networkHandObj, int screen_Orientation) {
  Current_ScreenOrientation = screen_Orientation;
  engine::Log::info("Pellory Ad SDK 1.0");
  HaltEverything = !UtilsSdk::isInternetConnected();
  UtilsSdk::isDebugOn = debugMode;
  if (HaltEverything) {
    // Records the fetch as not possible, since init() returns early while halted and will not set
    // the counter.
    isadIDS_loadcounter = 1;
    engine::Log::info("No internet connection: no ads to be expected");
    return;
  }
  // Must precede Package(), which sends the request to the address chosen here.
  networkHandObj.seturl();
  packageName = mpackageName;
  networkHandObj.Package(mpackageName);
  AdIDs::AppName = AppName;
  AdIDs::AppBundleID = AppBundleVersion;
}

void ZandrelAds::init(const std::optional<std::string>& data) {
  if (HaltEverything) return;
  if (!data) {
    isadIDS_loadcounter = 1;
  } else {
    // Raised before parsing because getIDs() tests it for kind 2 and may put it back to 0; the
    // line logged below then shows 0, not 2.
    isadIDS_loadcounter = 2;
    setDataObj(StringCipher::Decrypt(*data, engine::AppSettings::text("cipherPassphrase")));
  }
  engine::Log::info("Load counter: " + std::to_string(isadIDS_loadcounter));
}

void ZandrelAds::setDataObj(const std::string& obj) {
  // For other kinds the first text taken wins, and later ones are dropped until the flag is
  // lowered.
  if (ConfigKind::xmltype == 1) isDataRead = false;  // a global configuration is re-parsed
  if (HaltEverything) return;
  engine::Log::info("Setting Data for Parsing.");
  if (isDataRead) {
    engine::Log::info("Data Already Set..:");
    return;
  }
  dataObj = obj;
  isDataRead = true;
  engine::Log::info("Load counter: " + std::to_string(isadIDS_loadcounter));
  ParseJson();
  engine::Log::info("Successfully Read::::");
}

// Parses at once, neither checking nor changing isDataRead and HaltEverything.
void ZandrelAds::temp_parsingxml(const std::string& obj) {
  dataObj = obj;
  ParseJson();
}

void ZandrelAds::ParseJson() {
  // Built apart from xmlObj, so text that does not parse leaves the previous document in place and
  // getIDs() reads that one again. With no earlier document, getIDs() throws.
  auto doc = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result loaded = doc->load_string(dataObj.c_str());
  if (loaded && doc->document_element())
    xmlObj = std::move(doc);
  else
    engine::Log::error(std::string("Configuration is not XML: ") +
                       (loaded ? "no root element" : loaded.description()));
  getIDs();
}

void ZandrelAds::getIDs() {
  if (!xmlObj) throw std::runtime_error("no configuration document");
  // A reference, so a change of kind made for one "IDs" element already applies to the next.
  // Starting at kind 0 with the counter at 2, the first element moves the kind to 2, and a second
  // one moves it to 1 and clears the counter.
  int& kind = ConfigKind::xmltype;
  for (pugi::xml_node ids : xmlObj->document_element().children("IDs")) {
    if (kind == 0 || kind == 1 || kind == 2) {
      AdIDs::NativePopupCount = popupCountOf(ids);
      // assign() also blanks entries left from an earlier, longer or shorter list.
      arrpackages.assign(static_cast<std::size_t>(AdIDs::NativePopupCount), std::string());
      if (engine::Application::isAndroid()) {
        arlist.clear();
        // Attribute numbers start at 1. The list can end up shorter than the count: with a count
        // of 3, no Package2 and the app of Package3 installed, only Package1 can remain.
        for (int i = 1; i <= AdIDs::NativePopupCount; ++i) {
          pugi::xml_attribute a = ids.attribute(("Package" + std::to_string(i)).c_str());
          if (!a) continue;
          // Set before the filter, so it also holds addresses that do not enter arlist.
          GUR = a.value();
          std::optional<std::string> product = GetProductName(GUR);
          if (product && !isapppresent(*product)) arlist.push_back(GUR);
        }
      } else {
        engine::Log::info("Else Android AdIcon");
      }
    }
    // Kind 2 skips these and keeps the values read earlier.
    if (kind == 0 || kind == 1) {
      AdIDs::DN = requiredAttribute(ids, "DN");
      UR = requiredAttribute(ids, "UR");
      AUR = requiredAttribute(ids, "AUR");
    }
    if (kind == 1) {
      engine::Log::info("Globalxml type complete");
    } else if (kind == 0) {
      engine::Log::info("XML Type Changed Local to AGlobal");
      // Kind 2 goes back to 1 only while the counter is not 0; otherwise it stays at 2.
      kind = 2;
    } else if (kind == 2 && isadIDS_loadcounter != 0) {
      kind = 1;
      isadIDS_loadcounter = 0;
      zandrelAdsSdk_initialized = false;
      engine::Log::info("Acount type complete");
    }
  }
}

// Takes the last path part and cuts it at its last dot: "icons/com.example.game.png" gives
// "com.example.game".
std::optional<std::string> ZandrelAds::GetProductName(const std::string& getstringname) {
  UtilsSdk::DebugError("GetProductName: " + getstringname);
  if (getstringname.find('/') == std::string::npos || getstringname.find('.') == std::string::npos)
    return std::nullopt;
  std::string last = getstringname.substr(getstringname.rfind('/') + 1);
  std::size_t dot = last.rfind('.');
  // The first test accepts a dot anywhere, so "a.b/c" passes it and is turned away here.
  if (dot == std::string::npos) return std::nullopt;
  return last.substr(0, dot);
}

bool ZandrelAds::isapppresent(const std::string& appname) {
  // Off Android no app counts as installed.
  if (!engine::Application::isAndroid()) return false;
  return engine::InstalledApps::isInstalled(appname);
}

std::optional<std::string> ZandrelAds::getaddsurlpackage() {
  int index = engine::Random::range(0, AdIDs::NativePopupCount);
  // With a count of 0 arrpackages is empty after parsing, so whatever is drawn is refused and the
  // result is nullopt.
  if (index < 0 || index >= static_cast<int>(arrpackages.size())) return std::nullopt;
  return arrpackages[static_cast<std::size_t>(index)];
}

// The parsed document, xmlObj, is not among the fields listed here.
SKYWAY_ABSTRACT_COMPONENT(ZandrelAds, engine::Component) {
  t.staticField("dataObj", &ZandrelAds::dataObj, "the last configuration text parsed");
  t.staticField("isDataRead", &ZandrelAds::isDataRead, "a text has been taken for parsing");
  t.staticField("packageName", &ZandrelAds::packageName, "the app's package id");
  t.staticField("UR", &ZandrelAds::UR, "address of the global configuration");
  t.staticField("AUR", &ZandrelAds::AUR, "address of the account configuration");
  t.staticField("GUR", &ZandrelAds::GUR, "the last promoted-app address read");
  t.staticField(
      "arrpackages", &ZandrelAds::arrpackages,
      "promoted-app list of platforms other than Android (sized by the count, left empty)");
  t.staticField("arlist", &ZandrelAds::arlist, "icon addresses of the promoted apps (Android)");
  t.staticField("ScreenOrientation_Landscape", &ZandrelAds::ScreenOrientation_Landscape,
                "code of the landscape orientation (1)");
  t.staticField("ScreenOrientation_Portrait", &ZandrelAds::ScreenOrientation_Portrait,
                "code of the portrait orientation (2)");
  t.staticField("Current_ScreenOrientation", &ZandrelAds::Current_ScreenOrientation,
                "orientation code the app configured the SDK with");
  t.staticField("isadIDS_loadcounter", &ZandrelAds::isadIDS_loadcounter,
                "0 nothing fetched yet, 1 a fetch failed or was not possible, 2 a text was parsed");
  t.staticField("zandrelAdsSdk_initialized", &ZandrelAds::zandrelAdsSdk_initialized,
                "kept from the SDK: nothing raises it; dropping the configuration lowers it");
  t.staticField("HaltEverything", &ZandrelAds::HaltEverything,
                "no network at configuration time: fetched texts are not parsed");
}

}  // namespace PelloryAdSdk
