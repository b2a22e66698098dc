/*
 * At start this resolves a component type by its registered name, finds that component on the
 * target and asks it to run the routine. A missing target or component is logged with this
 * object's name, and nothing starts.
 */
#include "game/flow/StartRoutineOnStart.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void StartRoutineOnStart::start() {
  engine::GameObject* object = target.get();
  if (!object) {
    engine::Log::error("'" + name() + "' has no target to start " + routine + " on");
    return;
  }
  const engine::TypeInfo* type = engine::TypeRegistry::instance().find(component);
  // An unknown type name and a target lacking the component both give null, so one message covers
  // both.
  engine::Component* owner = type ? object->getComponent(*type) : nullptr;
  if (!owner) {
    engine::Log::error("'" + name() + "': no " + component + " on '" + object->name() + "'");
    return;
  }
  // The routine belongs to its owner, so it stops when the owner's object goes away.
  owner->startRoutine(routine);
}

SKYWAY_COMPONENT(StartRoutineOnStart, engine::Component) {
  t.field("target", &StartRoutineOnStart::target, "object whose component runs the routine");
  t.field("component", &StartRoutineOnStart::component,
          "type name of the component on target that owns the routine");
  t.field("routine", &StartRoutineOnStart::routine,
          "name of the routine, as that component registers it");
}
