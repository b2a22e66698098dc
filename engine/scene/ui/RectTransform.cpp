/*
 * Works out where UI elements lie on the logical screen. The screen's size and the banner's strip
 * are file-wide state, set through Screen; placement() starts from that screen or safe area, asks
 * the parent's RectTransform recursively, and derives its own rectangle and scale from the answer.
 * The other RectTransform queries go through placement(). Nothing is cached, so a changed field,
 * parent or window size shows in the next call, at the cost of walking up the parents each time.
 */
#include "engine/scene/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
int screenWidth = Screen::kStartWidth, screenHeight = Screen::kStartHeight;
float bannerStripHeight = 0;

/// How much an element of `size` own units may keep of its size along one axis so that it
/// stays within [low, high] with its pivot at `at` (1: all of it).
float fitShare(float at, float low, float high, float pivot, float size) {
  float share = 1;
  if (size <= 0) return share;
  // The part before the pivot is pivot * size long and has at - low to lie in: with at 100, low 0,
  // pivot 0.5 and size 400 it needs 200, so the share is 0.5. Each guard skips a side of no
  // length, which would divide by zero.
  if (pivot > 0) share = std::min(share, (at - low) / (pivot * size));
  if (pivot < 1) share = std::min(share, (high - at) / ((1 - pivot) * size));
  // A pivot point outside the range gives a negative share, which would turn the rectangle inside
  // out.
  return std::max(share, 0.0f);
}
}  // namespace

bool ScreenRect::holds(const ScreenRect& inner) const {
  constexpr float kSlack = 0.01f;
  return inner.left >= left - kSlack && inner.right() <= right() + kSlack &&
         inner.bottom >= bottom - kSlack && inner.top() <= top() + kSlack;
}

int Screen::width() {
  return screenWidth;
}
int Screen::height() {
  return screenHeight;
}
void Screen::setSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
}

void Screen::logicalSizeFor(int windowWidth, int windowHeight, int& width, int& height) {
  // A window without area would divide by zero below, so it gets a landscape size.
  if (windowWidth <= 0 || windowHeight <= 0) {
    width = 1280;
    height = kShortSide;
    return;
  }
  // A 1920 x 1080 window gives k = 720 / 1080 and so a logical size of 1280 x 720.
  const double k = static_cast<double>(kShortSide) / std::min(windowWidth, windowHeight);
  width = std::max(1, static_cast<int>(std::lround(windowWidth * k)));
  height = std::max(1, static_cast<int>(std::lround(windowHeight * k)));
}

void Screen::fitWindow(int windowWidth, int windowHeight) {
  int width = 0, height = 0;
  logicalSizeFor(windowWidth, windowHeight, width, height);
  setSize(width, height);
}

float Screen::bannerStrip() {
  return bannerStripHeight;
}
void Screen::setBannerStrip(float height) {
  bannerStripHeight = std::max(0.0f, height);
}

ScreenRect Screen::safeArea() {
  // The strip takes at most half the height: 500 on a 720 high screen counts as 360.
  const float strip = std::min(bannerStripHeight, static_cast<float>(screenHeight) / 2);
  return {0, strip, static_cast<float>(screenWidth), static_cast<float>(screenHeight) - strip};
}

ScreenRect Screen::helpButton() {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  return {(w - kHelpButtonSize) / 2, h - kHelpButtonGap - kHelpButtonSize, kHelpButtonSize,
          kHelpButtonSize};
}

Placement RectTransform::placement() const {
  Placement parent;
  parent.rect = safeArea ? Screen::safeArea()
                         : ScreenRect{0, 0, static_cast<float>(screenWidth),
                                      static_cast<float>(screenHeight)};
  // Only the direct parent is asked: under an object without a RectTransform the element is laid
  // out from the screen, and only then does its safeArea flag matter.
  if (Transform* p = transform().parent())
    if (auto* rect = p->gameObject().getComponent<RectTransform>()) parent = rect->placement();
  const ScreenRect& pr = parent.rect;
  const float k = parent.scale;
  // Own units: the anchors' span (in the parent's units) and what the element adds to it.
  float w = (anchorMax.x - anchorMin.x) * pr.width / k + width;
  // Dividing by k turns the parent's screen size back into own units. In a parent 400 high at
  // scale 0.5, anchors 0 and 1 with height -20 give 400 / 0.5 - 20 = 780, which covers 390 on the
  // screen.
  float h = (anchorMax.y - anchorMin.y) * pr.height / k + height;
  // The anchor point the pivot hangs from, on the screen.
  const float ax = pr.left + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * pr.width;
  const float ay = pr.bottom + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * pr.height;
  const float px = ax + anchoredPosition.x * k, py = ay + anchoredPosition.y * k;
  float scale = k;
  // The smaller share of the two axes scales both, so the proportions stay; the pivot point does
  // not move.
  if (fitInside)
    scale *= std::min(fitShare(px, pr.left, pr.right(), pivot.x, w * k),
                      fitShare(py, pr.bottom, pr.top(), pivot.y, h * k));
  Placement out;
  out.scale = scale;
  out.rect = {px - pivot.x * w * scale, py - pivot.y * h * scale, w * scale, h * scale};
  return out;
}

Vector2 RectTransform::pivotOnScreen() const {
  const ScreenRect r = screenRect();
  return {r.left + pivot.x * r.width, r.bottom + pivot.y * r.height};
}

Vector2 RectTransform::screenPointToLocal(Vector2 screenPoint) const {
  const Placement p = placement();
  const Vector2 pivotAt{p.rect.left + pivot.x * p.rect.width,
                        p.rect.bottom + pivot.y * p.rect.height};
  // Divided by the scale: 30 screen units from the pivot at scale 0.5 are 60 own units.
  return (screenPoint - pivotAt) * (1 / p.scale);
}

bool RectTransform::contains(Vector2 screenPoint) const {
  return screenRect().contains(screenPoint);
}

SKYWAY_COMPONENT(RectTransform, Component) {
  t.field("width", &RectTransform::width, "width, own units (beyond the anchors' span)");
  t.field("height", &RectTransform::height, "height, own units (beyond the anchors' span)");
  t.field("pivot", &RectTransform::pivot,
          "pivot within the rectangle, (0,0) bottom-left to (1,1) top-right");
  t.field("anchorMin", &RectTransform::anchorMin, "lower-left anchor in the parent, 0..1");
  t.field("anchorMax", &RectTransform::anchorMax, "upper-right anchor in the parent, 0..1");
  t.field("anchoredPosition", &RectTransform::anchoredPosition,
          "pivot position from the anchor, in the parent's units");
  t.field("fitInside", &RectTransform::fitInside,
          "shrinks the element (and all it holds, evenly) until it lies inside its parent, so a "
          "panel designed for a landscape screen stays whole on a narrow one");
  t.field("safeArea", &RectTransform::safeArea,
          "top level: laid out in the screen's safe area, clear of the banner's strip (off: over "
          "the whole screen)");
}

}  // namespace engine
