#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Screen-space placement of a UI element. The pivot sits at anchoredPosition from the
/// centre of the parent's rectangle (from the screen centre for a top-level element).
class RectTransform : public Component {
  SKYWAY_COMPONENT_DECL(RectTransform)

 public:
  /// Size in screen pixels.
  float width = 100, height = 100;
  /// Pivot within the rectangle, (0,0) bottom-left to (1,1) top-right.
  Vector2 pivot{0.5f, 0.5f};
  /// Pivot position relative to the parent's centre, pixels.
  Vector2 anchoredPosition;

  /// Where the pivot is on the screen, pixels from the bottom-left.
  Vector2 pivotOnScreen() const;
  /// Converts a screen point into this rectangle's local coordinates (relative to the pivot).
  Vector2 screenPointToLocal(Vector2 screenPoint) const;
  /// Whether the screen point lies inside the rectangle.
  bool contains(Vector2 screenPoint) const;
};

/// Screen size in pixels.
class Screen {
 public:
  static int width();
  static int height();
  static void setSize(int width, int height);
};

}  // namespace engine
