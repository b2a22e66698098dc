#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// A UI picture; its enabled flag shows or hides it. A fill amount below 1 draws only that
/// share of it (radial and bar fills).
class Image : public Component {
  SKYWAY_COMPONENT_DECL(Image)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Image.cpp.
  std::string sprite;
  float fillAmount() const { return fill_; }
  /// Sets the share drawn, kept within 0..1.
  void setFillAmount(float v);
  std::vector<float> color{1, 1, 1, 1};
  std::string fillMethod = "horizontal";

 private:
  float fill_ = 1;
};

}  // namespace engine
