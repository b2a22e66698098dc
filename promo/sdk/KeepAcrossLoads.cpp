/*
 * At awake, looks for another live component of this type under a different root of the same name;
 * if there is one, this component's whole root is destroyed, otherwise the root is kept.
 */
#include "promo/sdk/KeepAcrossLoads.h"

#include "engine/core/World.h"

void KeepAcrossLoads::awake() {
  engine::World& world = gameObject().world();
  engine::GameObject& root = transform().root()->gameObject();
  for (Component* other : world.findComponents(staticType())) {
    if (other == this || other->isDestroyed()) continue;
    engine::GameObject& otherRoot = other->transform().root()->gameObject();
    if (&otherRoot != &root && otherRoot.name() == root.name()) {
      world.destroy(&root);
      return;
    }
  }
  world.dontDestroyOnLoad(&root);
}

SKYWAY_COMPONENT(KeepAcrossLoads, engine::Component) {}
