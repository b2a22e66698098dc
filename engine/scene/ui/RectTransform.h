#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A rectangle on the logical screen, from the bottom-left.
struct ScreenRect {
  float left = 0, bottom = 0, width = 0, height = 0;
  float right() const { return left + width; }
  float top() const { return bottom + height; }
  bool contains(Vector2 p) const {
    return p.x >= left && p.x <= right() && p.y >= bottom && p.y <= top();
  }
  /// Whether the two share more than an edge.
  bool overlaps(const ScreenRect& o) const {
    return left < o.right() && o.left < right() && bottom < o.top() && o.bottom < top();
  }
  /// Whether `inner` lies wholly inside this one (a hair of rounding allowed).
  bool holds(const ScreenRect& inner) const;
};

/// Where an element sits on the screen, and how many screen units one of its own units is
/// (below 1 inside an element shrunk to fit).
struct Placement {
  ScreenRect rect;
  float scale = 1;
};

/// Screen-space placement of a UI element, as game UIs anchor theirs: the element hangs
/// from an anchor in its parent's rectangle (the screen's safe area for a top-level
/// element), 0..1 from the bottom-left, and its pivot sits at anchoredPosition from that
/// anchor. Where anchorMin and anchorMax differ the element stretches with its parent
/// along that axis, and width/height are what it has more than the anchors' span. The
/// default anchors, both at the centre, place the pivot from the parent's centre.
class RectTransform : public Component {
  SKYWAY_COMPONENT_DECL(RectTransform)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in RectTransform.cpp.
  float width = 100, height = 100;
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;
  bool fitInside = false;
  bool safeArea = true;

  /// Where the element is on the screen.
  Placement placement() const;
  ScreenRect screenRect() const { return placement().rect; }
  /// Where the pivot is on the screen, pixels from the bottom-left.
  Vector2 pivotOnScreen() const;
  /// Converts a screen point into this rectangle's own units, relative to the pivot.
  Vector2 screenPointToLocal(Vector2 screenPoint) const;
  /// Whether the screen point lies inside the rectangle.
  bool contains(Vector2 screenPoint) const;
};

/// The logical screen the UI is laid out on: kShortSide units on the window's shorter side,
/// as many on the longer one as the window's shape gives (960 x 720 at 4:3, 720 x 1280 in
/// portrait).
class Screen {
 public:
  static constexpr int kShortSide = 720;
  /// The logical size before any window has been fitted.
  static constexpr int kStartWidth = 1280, kStartHeight = 720;
  static int width();
  static int height();
  static void setSize(int width, int height);
  /// The logical size for a window of that many pixels (or any units).
  static void logicalSizeFor(int windowWidth, int windowHeight, int& width, int& height);
  /// Lays the screen out for a window of that size.
  static void fitWindow(int windowWidth, int windowHeight);

  /// The strip along the bottom kept for the banner while one shows, logical units.
  static float bannerStrip();
  static void setBannerStrip(float height);
  /// The screen less the banner's strip: where the game's own UI goes.
  static ScreenRect safeArea();

  /// The window's help button, drawn by the front end over every scene at the top centre;
  /// the game's controls keep clear of it.
  static constexpr float kHelpButtonSize = 46, kHelpButtonGap = 6;
  static ScreenRect helpButton();
};

}  // namespace engine
