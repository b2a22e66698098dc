/*
 * Keeps the fill share within 0..1 and describes the picture's fields; fillAmount is registered
 * with its setter, so 1.5 becomes 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::setFillAmount(float v) {
  fill_ = std::clamp(v, 0.0f, 1.0f);
}

SKYWAY_COMPONENT(Image, Component) {
  t.field("sprite", &Image::sprite, "picture name");
  t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount, "share drawn, 0..1");
  t.field("color", &Image::color, "RGBA tint, 0..1 each");
  t.field("fillMethod", &Image::fillMethod, "horizontal, vertical or radial fill");
}

}  // namespace engine
