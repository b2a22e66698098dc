/*
 * Defines the process-wide values of the ad SDK and publishes them as static fields, so one copy
 * is shared by all code that reads or sets them.
 */
#include "promo/sdk/AdIDs.h"

namespace PelloryAdSdk {

int AdIDs::NativePopupCount = 0;
std::string AdIDs::AppName;
std::string AdIDs::AppBundleID;
std::string AdIDs::DN;

// Must repeat the initial values given above; a static added there needs its line here, or its
// value carries over from one test to the next.
void AdIDs::resetProgramState() {
  NativePopupCount = 0;
  AppName.clear();
  AppBundleID.clear();
  DN.clear();
}

SKYWAY_ABSTRACT_COMPONENT(AdIDs, engine::Component) {
  t.staticField(
      "NativePopupCount", &AdIDs::NativePopupCount,
      "number of promoted-app entries announced by the last parsed configuration element");
  t.staticField("AppName", &AdIDs::AppName,
                "the app's product name and bundle version, recorded when a request is configured");
  t.staticField("AppBundleID", &AdIDs::AppBundleID, "the app's bundle version");
  t.staticField(
      "DN", &AdIDs::DN,
      "developer name for a more-apps link, from the configuration (\"DN\"); nothing reads it");
}

}  // namespace PelloryAdSdk
