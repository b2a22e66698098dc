/*
 * Places UI rectangles in screen pixels with y running up, and tests points against them. A pivot
 * is worked out by walking up the parents on every call, so a changed size, parent or screen takes
 * effect at once.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
int screenWidth = 1280, screenHeight = 720;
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

Vector2 RectTransform::pivotOnScreen() const {
  Vector2 parentCentre{screenWidth * 0.5f, screenHeight * 0.5f};
  if (Transform* p = transform().parent()) {
    if (auto* rect = p->gameObject().getComponent<RectTransform>()) {
      Vector2 pp = rect->pivotOnScreen();
      // Steps from the parent's pivot to its centre: pivot.x 0 at screen x 100 with width 200
      // gives 100 + 0.5 * 200 = 200. A parent without a RectTransform leaves the screen centre in
      // use.
      parentCentre = {pp.x + (0.5f - rect->pivot.x) * rect->width,
                      pp.y + (0.5f - rect->pivot.y) * rect->height};
    }
  }
  return parentCentre + anchoredPosition;
}

Vector2 RectTransform::screenPointToLocal(Vector2 screenPoint) const {
  return screenPoint - pivotOnScreen();
}

bool RectTransform::contains(Vector2 screenPoint) const {
  Vector2 local = screenPointToLocal(screenPoint);
  float left = -pivot.x * width, bottom = -pivot.y * height;
  // Edges count as inside: width 100 with pivot.x 0.5 accepts local x from -50 to 50.
  return local.x >= left && local.x <= left + width && local.y >= bottom &&
         local.y <= bottom + height;
}

SKYWAY_COMPONENT(RectTransform, Component) {
  t.field("width", &RectTransform::width, "width, pixels");
  t.field("height", &RectTransform::height, "height, pixels");
  t.field("pivot", &RectTransform::pivot, "pivot within the rectangle, 0..1");
  t.field("anchoredPosition", &RectTransform::anchoredPosition,
          "pivot from the parent's centre, pixels");
}

}  // namespace engine
