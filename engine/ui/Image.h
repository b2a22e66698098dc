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
  /// Name of the picture under the packaged pictures folder (empty: a plain rectangle).
  std::string sprite;
  float fillAmount() const { return fill_; }
  /// Sets the share drawn, kept within 0..1.
  void setFillAmount(float v);
  /// RGBA tint, each 0..1.
  std::vector<float> color{1, 1, 1, 1};
  /// How a fill below 1 is cut: "horizontal" (from the left), "vertical" (from the bottom)
  /// or "radial" (clockwise from the top); anything else reads as "horizontal".
  std::string fillMethod = "horizontal";

 private:
  float fill_ = 1;
};

}  // namespace engine
