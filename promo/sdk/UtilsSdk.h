#pragma once

#include <string>

#include "engine/core/Component.h"

namespace PelloryAdSdk {

/// Small helpers of the ad SDK: the reachability test, the debug-log switch and thin
/// key-value wrappers. A static class, a type only for the console.
class UtilsSdk : public engine::Component {
  SKYWAY_COMPONENT_DECL(UtilsSdk)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in UtilsSdk.cpp.
  static bool isDebugOn;

  /// Reachable through a carrier data network or a local area network.
  static bool isInternetConnected();
  /// Writes msg to the info log while the debug switch is on.
  static void Log(const std::string& msg);
  /// An error-level line that is still a debug line: written only while debugging.
  static void DebugError(const std::string& msg);

  // Key-value wrappers; a boolean is stored as 1 or 0 and reads true only for 1.
  static bool getBooleanValue(const std::string& key);
  static void setBooleanValue(const std::string& key, bool value);
  static std::string getStringValue(const std::string& key);
  static void setStringValue(const std::string& key, const std::string& value);
  static int getIntValue(const std::string& key);
  static void setIntValue(const std::string& key, int value);
  static void setAdID(const std::string& id);
  static std::string getAdID();
  static bool isRated();
  static void setRating(bool rated);
};

}  // namespace PelloryAdSdk
