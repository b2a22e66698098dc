#pragma once

#include <string>

#include "engine/core/Component.h"

namespace PelloryAdSdk {

/// The ad SDK's app constants. A static class: never attached to an object; it is a type
/// only so that the automation console can read its state.
class AdIDs : public engine::Component {
  SKYWAY_COMPONENT_DECL(AdIDs)

 public:
  /// Number of promoted-app entries announced by the last parsed configuration element.
  static int NativePopupCount;
  /// The app's product name and bundle version, recorded when a request is configured.
  static std::string AppName;
  static std::string AppBundleID;
  /// Developer name for a more-apps link, from the configuration ("DN"); nothing reads it.
  static std::string DN;

  /// Back to the values of program start (tests).
  static void resetProgramState();
};

}  // namespace PelloryAdSdk
