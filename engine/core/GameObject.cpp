/*
 * Implements scene objects: storing and finding their components, changing tag and active flag,
 * and searching the current world. Components sit in a list of shared pointers, and look-ups walk
 * it and pass over destroyed ones. Changes the world has to know of go through its Lifecycle,
 * whereas the DuringLoad methods write only the object's own data. Whether an object is active in
 * the hierarchy is not stored but worked out by climbing the parents.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world),
      id_(world.lifecycle({}).nextObjectId()),
      name_(std::move(name)),
      transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  // Told before the move below, while `tag_` and `tag` both still hold their texts. An object the
  // world does not list, or a destroyed one, only changes its string.
  if (adopted_ && !destroyed_) world_.lifecycle({}).objectRetagged(*this, tag_, tag);
  tag_ = std::move(tag);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  // Must be read before the flag flips, since it is computed from the flag. Under an inactive
  // parent it is false both before and after the change.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  world_.lifecycle({}).objectActivationChanged(*this, was);
}

void GameObject::hierarchyActivationChanged(bool wasActiveInHierarchy) {
  world_.lifecycle({}).objectActivationChanged(*this, wasActiveInHierarchy);
}

void GameObject::detachFromSceneRoots() {
  world_.lifecycle({}).removeRoot(this);
}
void GameObject::attachToSceneRoots() {
  world_.lifecycle({}).addRoot(this);
}

Component* GameObject::getComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->type().isA(type)) return c.get();
  return nullptr;
}

std::vector<Component*> GameObject::getComponents(const TypeInfo& type) const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (!c->destroyed_ && c->type().isA(type)) out.push_back(c.get());
  return out;
}

Component* GameObject::getComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  // The recursion repeats this check on each child, so an inactive child hides its whole subtree.
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (Component* c = getComponent(type)) return c;
  for (Transform* child : transform_.children())
    if (Component* c = child->gameObject().getComponentInChildren(type, includeInactive)) return c;
  return nullptr;
}

// Starts at the object itself and ignores active flags on the way up.
Component* GameObject::getComponentInParent(const TypeInfo& type) const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (Component* c = t->gameObject().getComponent(type)) return c;
  return nullptr;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  std::shared_ptr<Component> c = type.create();
  if (!c) {
    Log::error("cannot add component " + type.name() + ": it is abstract");
    return nullptr;
  }
  // The owner is set before the lifecycle hears of the component, so code run from there can
  // already reach the object. The local `c` keeps the component alive until the return, even if
  // the list changes meanwhile.
  c->object_ = this;
  components_.push_back(c);
  world_.lifecycle({}).componentAdded(*c);
  return c.get();
}

// Unlike addComponent(), this does not notify the lifecycle.
void GameObject::adoptComponentDuringLoad(std::shared_ptr<Component> c) {
  c->object_ = this;
  components_.push_back(std::move(c));
}

// Sets flags only: the components stay in the list, but look-ups no longer return them.
void GameObject::markDestroyedDuringLoad() {
  destroyed_ = true;
  for (auto& c : components_) c->destroyed_ = true;
}

std::string GameObject::path() const {
  // Built from the leaf upwards: "MainPanel" becomes "Canvas/MainPanel".
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    p = t->gameObject().name_ + "/" + p;
  return p;
}

GameObject* GameObject::find(const std::string& name) {
  return World::current().findObject(name, true);
}

GameObject* GameObject::findWithTag(const std::string& tag) {
  // The world lists its objects by tag, so a tag no object carries (the player's car
  // before it is chosen) costs a look-up, not a walk over every object.
  World& world = World::current();
  // The candidates are gathered first because the result must follow scene order, which the tag
  // list is not relied on to give.
  std::vector<GameObject*> active;
  for (GameObject* o : world.objectsTagged(tag))
    if (o->activeInHierarchy()) active.push_back(o);
  return active.empty() ? nullptr : world.firstInSceneOrder(active);
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  World::current().forEachObject(
      [&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
        return true;
      },
      /*activeOnly=*/true);
  return out;
}

namespace detail {
// The pointer is used unchecked, here and in the helpers below, so callers must pass one that is
// not null.
bool isDestroyed(const GameObject* object) {
  return object->isDestroyed();
}
bool isDestroyed(const Component* component) {
  return component->isDestroyed();
}
const TypeInfo& typeOfComponent(const Component* c) {
  return c->type();
}
GameObject* objectOfComponent(const Component* c) {
  return &c->gameObject();
}
std::string nameOfObject(const GameObject* o) {
  return o->name();
}
nlohmann::json componentPath(const Component* c, SaveContext& context) {
  return context.pathOf(&c->gameObject());
}
}  // namespace detail

void ValueTraits<Ref<GameObject>>::load(Ref<GameObject>& v, const nlohmann::json& j,
                                        LoadContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) throw SceneDataError("expected an object path or null");
  v = Ref<GameObject>::fromRaw(c.resolveObject(j.get<std::string>()));
}

nlohmann::json ValueTraits<Ref<GameObject>>::save(const Ref<GameObject>& v, SaveContext& c) {
  // An empty reference is written as JSON null, which load() turns back into an empty one.
  return v.get() ? c.pathOf(v.get()) : nlohmann::json();
}

}  // namespace engine
