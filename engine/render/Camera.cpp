/*
 * Looks up the main camera afresh on each call, keeping no cached pointer, and lists the view
 * settings as named fields.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"

namespace engine {

Camera* Camera::main() {
  for (Component* c : World::current().findComponents(staticType(), true)) {
    // The first match wins, so with two enabled tagged cameras the order of findComponents
    // decides.
    if (c->enabled() && c->gameObject().compareTag("MainCamera")) return static_cast<Camera*>(c);
  }
  return nullptr;
}

SKYWAY_COMPONENT(Camera, Component) {
  t.field("fieldOfView", &Camera::fieldOfView, "vertical field of view, degrees");
  t.field("nearClipPlane", &Camera::nearClipPlane, "near clip, m");
  t.field("farClipPlane", &Camera::farClipPlane, "far clip, m");
  t.field("depth", &Camera::depth, "draw order");
}

}  // namespace engine
