#pragma once

#include <array>
#include <string>

/// One text of the motorbike's immediate-mode overlay, as a front end draws it.
struct BikeOverlayLabel {
  /// Top-left corner and size of the rectangle, pixels from the screen's top-left.
  float x = 0, y = 0, width = 0, height = 0;
  /// Font size of the style, points (40 large, 22 medium, 14 small).
  int fontSize = 0;
  /// Colour name: "black", "white", "green", "grey" or "red".
  const char* colour = "black";
  /// Drawn as a box (the help lines) rather than a plain label.
  bool box = false;
  /// The text shown.
  std::string text;
};

/// The overlay in drawing order: speed, gear, "ESP", "REAR", then the nine help lines.
struct BikeOverlay {
  static constexpr size_t kHelpLines = 9;
  std::array<BikeOverlayLabel, 4 + kHelpLines> labels;
  /// Times the overlay was built (one per GUI pass).
  long long passes = 0;
};
