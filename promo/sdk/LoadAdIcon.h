#pragma once

#include <string>

#include "engine/core/Component.h"

/// Pre-loads the promoted apps' icons into the icon cache once the configuration has been
/// fetched: walks the promotion list in order, one download at a time, skipping cached
/// icons, and stops at the first download that fails. Lives on the object "LoadAdIcon",
/// which is kept across scene loads.
class LoadAdIcon : public engine::Component {
  SKYWAY_COMPONENT_DECL(LoadAdIcon)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in LoadAdIcon.cpp.
  int iterateicon = 0;
  std::string tempaddpackage;
  std::string url;

  void awake() override;
  /// Pre-loads the entry at `iterateicon`.
  void loadAddsicon();
  /// One pre-load step.
  engine::Routine Temp_atbackend_GetAddPackage();
};
