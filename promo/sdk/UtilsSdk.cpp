/*
 * Gives the SDK one place for its reachability test, its switchable debug lines and its stored
 * settings. The setters and getters pass straight to engine::Store and keep no copy, so a value
 * has to be changed under the same key by which it is read.
 */
#include "promo/sdk/UtilsSdk.h"

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/services/Store.h"

namespace PelloryAdSdk {

// Gates both Log() and DebugError(); ZandrelAds::setConfig() overwrites it with its debugMode
// argument.
bool UtilsSdk::isDebugOn = false;

bool UtilsSdk::isInternetConnected() {
  // Every state but NotReachable counts as connected, so a request can still fail after this
  // returned true.
  return engine::Reachability::current() != engine::NetworkReachability::NotReachable;
}

void UtilsSdk::Log(const std::string& msg) {
  if (isDebugOn) engine::Log::info(msg);
}

void UtilsSdk::DebugError(const std::string& msg) {
  if (isDebugOn) engine::Log::error(msg);
}

bool UtilsSdk::getBooleanValue(const std::string& key) {
  return engine::Store::getInt(key) == 1;
}
void UtilsSdk::setBooleanValue(const std::string& key, bool value) {
  engine::Store::setInt(key, value ? 1 : 0);
}
std::string UtilsSdk::getStringValue(const std::string& key) {
  return engine::Store::getString(key);
}
void UtilsSdk::setStringValue(const std::string& key, const std::string& value) {
  engine::Store::setString(key, value);
}
int UtilsSdk::getIntValue(const std::string& key) {
  return engine::Store::getInt(key);
}
void UtilsSdk::setIntValue(const std::string& key, int value) {
  engine::Store::setInt(key, value);
}
void UtilsSdk::setAdID(const std::string& id) {
  engine::Store::setString("AdID", id);
}
std::string UtilsSdk::getAdID() {
  return engine::Store::getString("AdID");
}
bool UtilsSdk::isRated() {
  // Shares its key with setRating(); the two must change together.
  return getBooleanValue("isRated");
}
void UtilsSdk::setRating(bool rated) {
  setBooleanValue("isRated", rated);
}

SKYWAY_ABSTRACT_COMPONENT(UtilsSdk, engine::Component) {
  t.staticField(
      "isDebugOn", &UtilsSdk::isDebugOn,
      "the SDK's own debug lines are written only while this is on (the app turns it off)");
}

}  // namespace PelloryAdSdk
