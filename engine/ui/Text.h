#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A UI text label.
class Text : public Component {
  SKYWAY_COMPONENT_DECL(Text)

 public:
  /// The shown text.
  std::string text;
  /// Font size in points.
  int fontSize = 14;
  /// RGBA colour, each 0..1.
  std::vector<float> color{1, 1, 1, 1};
  /// Where the lines sit across the rectangle: "left", "center" or "right" (anything else
  /// reads as "center"); they are always centred from top to bottom.
  std::string alignment = "center";
};

}  // namespace engine
