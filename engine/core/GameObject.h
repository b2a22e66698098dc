#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class TypeInfo;
class World;

/// A scene object: name, tag, layer, its own active flag, a transform and components.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return world_; }
  std::uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(const std::string& tag) const { return tag_ == tag; }
  /// Physics layer, 0..31.
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  /// Marked as never moving (track pieces): physics does not look for moves of its colliders.
  bool isStatic() const { return static_; }
  void setStatic(bool on) { static_ = on; }

  /// The object's own active flag, whatever its parents.
  bool activeSelf() const { return activeSelf_; }
  /// It and all its ancestors are active.
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  Component* getComponent(const TypeInfo& type) const;
  std::vector<Component*> getComponents(const TypeInfo& type) const;
  template <class T>
  T* getComponent() const {
    return static_cast<T*>(getComponent(T::staticType()));
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (Component* c : getComponents(T::staticType())) out.push_back(static_cast<T*>(c));
    return out;
  }
  /// First component of the type on this object or a descendant (depth-first).
  Component* getComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(getComponentInChildren(T::staticType(), includeInactive));
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  /// First component of the type on this object or an ancestor.
  Component* getComponentInParent(const TypeInfo& type) const;
  template <class T>
  T* getComponentInParent() const {
    return static_cast<T*>(getComponentInParent(T::staticType()));
  }

  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(T::staticType()));
  }

  /// Marked for destruction at the end of the frame (or already destroyed).
  bool isDestroyed() const { return destroyed_; }
  /// Its destruction has begun: true while its components' onDisable and onDestroy run,
  /// so a component can tell being switched off from going away with its scene.
  bool isBeingDestroyed() const { return destroying_ || destroyed_; }
  std::shared_ptr<GameObject> sharedFromThisBase() { return shared_from_this(); }
  Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

  /// The path of names from the scene root ("Canvas/MainPanel").
  std::string path() const;

  // Used while a scene file or a copy is built, before the lifecycle runs.
  void activeSelfDuringLoad(bool active) { activeSelf_ = active; }
  void adoptComponentDuringLoad(std::shared_ptr<Component> c);
  void markDestroyedDuringLoad();

  /// Finds an active object by name in scene order (first match).
  static GameObject* find(const std::string& name);
  /// Finds an active object by tag in scene order (first match).
  static GameObject* findWithTag(const std::string& tag);
  static std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  friend class Lifecycle;
  void detachFromSceneRoots();
  void attachToSceneRoots();
  /// Runs lifecycle hooks after the hierarchy activation of this subtree may have changed.
  void hierarchyActivationChanged(bool wasActiveInHierarchy);

  World& world_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool destroying_ = false;
  bool live_ = false;        // lifecycle hooks run (false while a scene file is being built)
  bool persistent_ = false;  // survives scene loads
  bool adopted_ = false;     // kept by the world, and listed under its tag
  bool static_ = false;
  /// Where the world keeps it (World::owned_), or -1 while it is not kept.
  long ownedSlot_ = -1;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Component.h"

template <class T>
std::vector<T*> engine::GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* c : getComponents<T>()) out.push_back(c);
  for (Transform* child : transform_.children())
    for (T* c : child->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}
