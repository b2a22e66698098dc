#include "engine/services/AppSettings.h"

#include <map>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

using T = SettingType;

const char* typeName(SettingType t) {
  switch (t) {
    case T::Text:
      return "a text";
    case T::Flag:
      return "true or false";
    case T::Integer:
      return "a whole number";
    case T::TextList:
      return "a list of texts";
  }
  return "?";
}

bool matches(const nlohmann::json& v, SettingType t) {
  switch (t) {
    case T::Text:
      return v.is_string();
    case T::Flag:
      return v.is_boolean();
    case T::Integer:
      return v.is_number_integer();
    case T::TextList:
      if (!v.is_array()) return false;
      for (const auto& e : v)
        if (!e.is_string()) return false;
      return true;
  }
  return false;
}

std::map<std::string, nlohmann::json>& current() {
  static std::map<std::string, nlohmann::json> values;
  return values;
}

const SettingSpec& specOf(const std::string& name) {
  for (const SettingSpec& s : AppSettings::table())
    if (name == s.name) return s;
  throw std::logic_error("no setting named " + name);
}

const nlohmann::json& valueOf(const std::string& name, SettingType expected) {
  const SettingSpec& spec = specOf(name);
  if (spec.type != expected)
    throw std::logic_error("setting " + name + " is not " + typeName(expected));
  auto it = current().find(name);
  return it != current().end() ? it->second : spec.fallback;
}

}  // namespace

const std::vector<SettingSpec>& AppSettings::table() {
  static const std::vector<SettingSpec> keys = {
      // The app's identity and the phone behaviour.
      {"platform", T::Text, "Linux"},
      {"packageId", T::Text, "com.skyway.stunts"},
      {"productName", T::Text, "Skyway Stunts"},
      // Shared with whoever enciphers the packaged configuration and the backend's answers.
      // No passphrase is built into the game: the packaged settings name it, and without
      // one nothing enciphered is read.
      {"cipherPassphrase", T::Text, ""},
      // Network reachability: "auto" asks the system; "carrier", "lan" or "none" force it.
      {"reachability", T::Text, "auto"},
      // Package ids the installed-app query reports as installed on this device.
      {"installedPackages", T::TextList, nlohmann::json::array()},
      // The start-up connectivity check; empty skips it.
      {"connectivityProbeUrl", T::Text, "https://connectivitycheck.gstatic.com/generate_204"},
      // Store links of the menu and of the ad package.
      {"rateUsUrl", T::Text, "market://details?id=com.skyway.stunts"},
      {"moreAppsUrl", T::Text, "https://play.google.com/store/apps/dev?id=6120492284071559470"},
      {"storeWebPrefix", T::Text, "https://play.google.com/store/apps/details?id="},
      {"linkOpener", T::Text, "xdg-open"},
      {"adsHideAll", T::Flag, false},
      // At most one interstitial per this many minutes of play (0: no pacing).
      {"adsInterstitialMinutes", T::Integer, 3},
      {"adsRateUsUrl", T::Text, "market://details?id=com.skyway.stunts"},
      {"adsMoreAppsUrl", T::Text, "https://play.google.com/store/apps/dev?id=6120492284071559470"},
      // Bounds of every HTTP request.
      {"httpConnectTimeoutMs", T::Integer, 10000},
      {"httpTotalTimeoutMs", T::Integer, 30000},
      {"httpMaxResponseBytes", T::Integer, 8 * 1024 * 1024},
      {"httpMaxRedirects", T::Integer, 5},
      // A scripted headless run waits this long at most, per frame, for answers it started.
      {"httpHeadlessWaitMs", T::Integer, 2000},
      // Pictures larger than this on either side are not decoded.
      {"pictureMaxSide", T::Integer, 4096},
      // Promotion icons: the largest side kept, and the disk all cached icons may take.
      {"iconMaxSide", T::Integer, 512},
      {"iconCacheBytes", T::Integer, 4 * 1024 * 1024},
  };
  return keys;
}

void AppSettings::adopt(const nlohmann::json& document) {
  current().clear();
  if (!document.is_object()) return;
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (!known(it.key())) {
      Log::error("app settings: unknown key \"" + it.key() + "\" ignored");
      continue;
    }
    const SettingSpec& spec = specOf(it.key());
    if (!matches(it.value(), spec.type)) {
      // Only the key and the expected kind: the value may be a secret.
      Log::error("app settings: \"" + it.key() + "\" must be " + typeName(spec.type) +
                 "; its default is used");
      continue;
    }
    current()[it.key()] = it.value();
  }
}

std::string AppSettings::text(const std::string& name) {
  return valueOf(name, T::Text).get<std::string>();
}
bool AppSettings::flag(const std::string& name) {
  return valueOf(name, T::Flag).get<bool>();
}
long long AppSettings::integer(const std::string& name) {
  return valueOf(name, T::Integer).get<long long>();
}
std::vector<std::string> AppSettings::textList(const std::string& name) {
  return valueOf(name, T::TextList).get<std::vector<std::string>>();
}
bool AppSettings::known(const std::string& name) {
  for (const SettingSpec& s : table())
    if (name == s.name) return true;
  return false;
}

}  // namespace engine
