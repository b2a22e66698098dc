#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A UI text label.
class Text : public Component {
  SKYWAY_COMPONENT_DECL(Text)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Text.cpp.
  std::string text;
  int fontSize = 14;
  std::vector<float> color{1, 1, 1, 1};
  std::string alignment = "center";
};

}  // namespace engine
