#pragma once

#include <string>

#include "engine/core/Component.h"

/// Keeps the privacy text and a splash picture for screens that ask for them.
class PrivacyTextGetter : public engine::Component {
  SKYWAY_COMPONENT_DECL(PrivacyTextGetter)

 public:
  /// The deciphered privacy text (empty until read).
  static std::string privacy_Content;
  /// Paths of the packaged privacy text and splash picture.
  std::string filePath, imagePath;
  /// Object whose UI image shows the splash.
  engine::Ref<engine::GameObject> G_loadingsplash;
  /// Sprite made from the splash picture.
  std::string tempaddsprite;

  /// Reads the privacy text and loads the splash (bound in a scene).
  void onloadprivacycontent();
  engine::Routine loadContent();
  /// Lets go of the splash picture it loaded.
  void onDestroy() override;
};
