#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

/// Fills UI texts with the privacy text, read and deciphered once per run.
class Privacy_PolicyUIText : public engine::Component {
  SKYWAY_COMPONENT_DECL(Privacy_PolicyUIText)

 public:
  /// The texts that show the privacy text.
  std::vector<engine::Ref<engine::Text>> privacyUI;
  /// Path of the packaged privacy text.
  std::string filePath;
  /// The deciphered privacy text (empty until read).
  static std::string result;
  /// Reading the text has been started in this run.
  static bool check;

  void start() override;
  void PrivacyEnd();
  void OnPrivacyClick();

  /// Reads, deciphers and shows the text.
  engine::Routine loadText();

 private:
  void fill();
};
