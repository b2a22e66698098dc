#pragma once

#include <string>

#include "engine/core/Component.h"

namespace PelloryAdSdk {

/// The ad SDK's app constants. A static class: never attached to an object; it is a type
/// only so that the automation console can read its state.
class AdIDs : public engine::Component {
  SKYWAY_COMPONENT_DECL(AdIDs)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in AdIDs.cpp.
  static int NativePopupCount;
  static std::string AppName;
  static std::string AppBundleID;
  static std::string DN;

  /// Back to the values of program start (tests).
  static void resetProgramState();
};

}  // namespace PelloryAdSdk
