#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// Draws a flat picture at its object (pickups, markers). Its enabled flag is whether it is
/// drawn; switching it off leaves the object and its colliders as they are.
class SpriteRenderer : public Component {
  SKYWAY_COMPONENT_DECL(SpriteRenderer)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in SpriteRenderer.cpp.
  std::string sprite;
};

}  // namespace engine
