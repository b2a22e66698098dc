#pragma once

#include <string>

#include "engine/core/Component.h"

/// Keeps the privacy text and a splash picture for screens that ask for them.
class PrivacyTextGetter : public engine::Component {
  SKYWAY_COMPONENT_DECL(PrivacyTextGetter)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // PrivacyTextGetter.cpp.
  static std::string privacy_Content;
  std::string filePath, imagePath;
  engine::Ref<engine::GameObject> G_loadingsplash;
  std::string tempaddsprite;

  /// Reads the privacy text and loads the splash (bound in a scene).
  void onloadprivacycontent();
  engine::Routine loadContent();
  /// Lets go of the splash picture it loaded.
  void onDestroy() override;
};
