#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Base of everything attached to a scene object. The engine calls the hooks at fixed
/// points of the frame; a type is only ticked for the hooks it overrides.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  static const TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  bool compareTag(const std::string& tag) const;

  /// The component's own enabled flag.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and its object active in the hierarchy: the component runs.
  bool isActiveAndEnabled() const { return running_; }
  bool isDestroyed() const { return destroyed_; }
  /// Sets the flag without lifecycle hooks (scene building only).
  void setEnabledDuringLoad(bool on) { enabled_ = on; }

  template <class T>
  T* getComponent() const;

  // Hooks. Awake once when the object is first active; enable/disable each time the
  // component starts or stops running; start once before the first update.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  /// Once per frame, right after the devices are read and before the frame's fixed steps:
  /// where a component samples the player's keys, axes and buttons, so that a press acts on
  /// the very next physics step.
  virtual void readInput() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onGUI() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  /// Another collider entered or left a trigger of (or touching) this object.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  /// Two solid colliders started touching; `collision` names the other side.
  virtual void onCollisionEnter(const Collision&) {}

  /// Starts a routine owned by this component; it runs at once up to its first wait.
  void startRoutine(Routine routine);
  /// Starts a routine by its registered name; false (and an error line) when unknown.
  bool startRoutine(const std::string& name);
  void stopAllRoutines();
  /// Calls a registered operation by name after `delay` seconds of scaled time.
  void invoke(const std::string& operation, float delay);
  void cancelInvoke();
  bool isInvoking() const;

  std::shared_ptr<Component> sharedFromThisBase() { return shared_from_this(); }

 private:
  friend class World;
  friend class GameObject;
  friend class Lifecycle;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool running_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  /// Place in each of the lifecycle's tick lists, -1 when not in it.
  int tickSlot_[5] = {-1, -1, -1, -1, -1};
};

namespace detail {
template <class C>
constexpr unsigned hookFlagsOf() {
  unsigned flags = 0;
  if constexpr (!std::is_same_v<decltype(&C::update), void (Component::*)()>) flags |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&C::fixedUpdate), void (Component::*)()>)
    flags |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&C::lateUpdate), void (Component::*)()>)
    flags |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&C::onGUI), void (Component::*)()>) flags |= kHookGui;
  if constexpr (!std::is_same_v<decltype(&C::readInput), void (Component::*)()>)
    flags |= kHookReadInput;
  return flags;
}
}  // namespace detail

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::getComponent() const {
  return object_->getComponent<T>();
}
