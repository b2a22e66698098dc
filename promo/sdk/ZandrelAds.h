#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pugi {
class xml_document;
}

namespace PelloryAdSdk {

class NetworkHandler;

/// The ad SDK's configuration state: deciphers and parses configuration texts and holds
/// the promotion list and the request addresses. A static class (never attached; a type
/// only so that the console can read its state).
class ZandrelAds : public engine::Component {
  SKYWAY_COMPONENT_DECL(ZandrelAds)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in ZandrelAds.cpp.
  static std::string dataObj;
  static bool isDataRead;
  static std::string packageName;
  static std::string UR;
  static std::string AUR;
  static std::string GUR;
  static std::vector<std::string> arrpackages;
  static std::vector<std::string> arlist;
  static int ScreenOrientation_Landscape;
  static int ScreenOrientation_Portrait;
  static int Current_ScreenOrientation;
  static int isadIDS_loadcounter;
  static bool zandrelAdsSdk_initialized;
  /// The last document that loaded (empty until one did).
  static std::shared_ptr<pugi::xml_document> xmlObj;
  static bool HaltEverything;

  static void setConfig(bool debugMode, const std::string& mpackageName, const std::string& AppName,
                        const std::string& AppBundleVersion, NetworkHandler& networkHandObj,
                        int screen_Orientation);
  /// A fetched text, or nothing after a failed fetch.
  static void init(const std::optional<std::string>& data);
  static void setDataObj(const std::string& obj);
  /// The packaged configuration: parsed without further checks.
  static void temp_parsingxml(const std::string& obj);
  /// Loads `dataObj` as XML (keeping the previous document when it does not load), then
  /// reads its elements. Throws std::runtime_error when the parse is aborted.
  static void ParseJson();
  static void getIDs();
  /// The store package id of an icon address, or nothing.
  static std::optional<std::string> GetProductName(const std::string& getstringname);
  static bool isapppresent(const std::string& appname);
  static std::optional<std::string> getaddsurlpackage();

  /// Back to the values of program start (tests).
  static void resetProgramState();
};

}  // namespace PelloryAdSdk
