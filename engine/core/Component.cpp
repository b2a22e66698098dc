/*
 * Gives components their base type record and passes their calls on to the owning object and its
 * world. The component itself keeps the enabled flag, while routines and delayed calls are handed
 * to the world with the component as their owner. Except for setEnabled, these calls need object_
 * to be set.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

const TypeInfo& Component::staticType() {
  // The first call creates and registers the record once; it is never deleted, so pointers to it
  // stay valid.
  static TypeInfo* info = [] {
    auto* t = new TypeInfo("Component", nullptr, 0, nullptr);
    TypeRegistry::instance().add(t);
    return t;
  }();
  return *info;
}

Transform& Component::transform() const {
  return object_->transform();
}
const std::string& Component::name() const {
  return object_->name();
}
bool Component::compareTag(const std::string& tag) const {
  return object_->compareTag(tag);
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  // The flag changes before the lifecycle is told, so code called from there sees the new state.
  // Without an object only the flag changes.
  enabled_ = on;
  if (object_) object_->world().lifecycle({}).componentEnabledChanged(*this);
}

void Component::startRoutine(Routine routine) {
  object_->world().startRoutine(*this, std::move(routine));
}

bool Component::startRoutine(const std::string& name) {
  const TypeInfo::RoutineStarter* starter = type().routine(name);
  if (!starter) {
    Log::error("no routine named '" + name + "' on " + type().name());
    return false;
  }
  // The starter makes the routine for this component, and the other overload hands it to the
  // world.
  startRoutine((*starter)(*this));
  return true;
}

void Component::stopAllRoutines() {
  object_->world().stopRoutines(*this);
}
void Component::invoke(const std::string& operation, float delay) {
  object_->world().invoke(*this, operation, delay);
}
void Component::cancelInvoke() {
  object_->world().cancelInvoke(*this);
}
bool Component::isInvoking() const {
  return object_->world().isInvoking(*this);
}

}  // namespace engine
