#include "engine/scene/render/Camera.h"

#include "engine/core/Tags.h"
#include "engine/core/World.h"

namespace engine {

void Camera::onEnable() {
  gameObject().world().listRunning(staticType(), *this);
}

void Camera::onDisable() {
  gameObject().world().unlistRunning(staticType(), *this);
}

Camera* Camera::main() {
  // Read from the world's list of running cameras, kept by their own enable and disable:
  // asked for every frame, a walk over every object of the scene would cost more than the
  // frame. The tag is read here, so a camera retagged while it runs is followed at once.
  World& world = World::current();
  std::vector<GameObject*> tagged;
  for (Component* c : world.runningListed(staticType()))
    if (c->gameObject().compareTag(engine::tags::kMainCamera)) tagged.push_back(&c->gameObject());
  if (tagged.empty()) return nullptr;
  GameObject* first = world.firstInSceneOrder(tagged);
  if (!first) return nullptr;
  // Of several cameras on that object, the first attached.
  for (Component* c : first->getComponents(staticType()))
    if (c->isActiveAndEnabled()) return static_cast<Camera*>(c);
  return nullptr;
}

SKYWAY_COMPONENT(Camera, Component) {
  t.field("fieldOfView", &Camera::fieldOfView, "vertical field of view, degrees");
  t.field("nearClipPlane", &Camera::nearClipPlane, "near clip, m");
  t.field("farClipPlane", &Camera::farClipPlane, "far clip, m");
  t.field("depth", &Camera::depth, "draw order: a higher depth draws later (on top)");
}

}  // namespace engine
