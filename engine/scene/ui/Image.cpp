/*
 * Registers Image's scene fields by name and keeps the fill share in range.
 */
#include "engine/scene/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::setFillAmount(float v) {
  fill_ = std::clamp(v, 0.0f, 1.0f);
}

SKYWAY_COMPONENT(Image, Component) {
  t.field("sprite", &Image::sprite,
          "name of the picture under the packaged pictures folder (empty: a plain rectangle)");
  // Bound to the setter rather than the member, so 1.5 set through this property is stored as 1.
  t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount, "share drawn, 0..1");
  t.field("color", &Image::color, "RGBA tint, 0..1 each");
  t.field("fillMethod", &Image::fillMethod,
          "how a fill below 1 is cut: \"horizontal\" (from the left), \"vertical\" (from the "
          "bottom) or \"radial\" (clockwise from the top); anything else reads as \"horizontal\"");
}

}  // namespace engine
