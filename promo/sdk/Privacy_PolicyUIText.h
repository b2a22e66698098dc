#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/ui/Text.h"

/// Fills UI texts with the privacy text, read and deciphered once per run.
class Privacy_PolicyUIText : public engine::Component {
  SKYWAY_COMPONENT_DECL(Privacy_PolicyUIText)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // Privacy_PolicyUIText.cpp.
  std::vector<engine::Ref<engine::Text>> privacyUI;
  std::string filePath;
  static std::string result;
  static bool check;

  void start() override;
  void PrivacyEnd();
  void OnPrivacyClick();

  /// Reads, deciphers and shows the text.
  engine::Routine loadText();

 private:
  void fill();
};
