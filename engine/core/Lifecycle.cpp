/*
 * Moves components through awake, enable, start, ticking, disable and destroy, and enters objects
 * in the world's id, tag, owner and root records. Reports from objects end in wake, startRunning
 * or stopRunning, which keep running_, the tick lists and the queue of pending starts in step;
 * runPendingStarts and runTicks then work from those lists. A hook may re-enter these methods, so
 * awoken_, running_ and started_ are set before the matching hook is called.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// startRunning tests flag against the type's hooks, so a component enters only the lists whose
// hook its type has. The name is the label given to World::guarded.
struct TickHook {
  unsigned flag;
  void (Component::*hook)();
  const char* name;
};

// Indexed by Lifecycle::TickList.
constexpr TickHook kTickHooks[Lifecycle::kTickLists] = {
    {kHookReadInput, &Component::readInput, "readInput"},
    {kHookFixedUpdate, &Component::fixedUpdate, "fixedUpdate"},
    {kHookUpdate, &Component::update, "update"},
    {kHookLateUpdate, &Component::lateUpdate, "lateUpdate"},
    {kHookGui, &Component::onGUI, "onGUI"},
};

}  // namespace

std::uint64_t Lifecycle::nextObjectId() {
  return ++world_.lastObjectId_;
}

void Lifecycle::adoptObject(std::shared_ptr<GameObject> object) {
  if (object->adopted_) return;
  object->adopted_ = true;
  world_.retag(*object, "", object->tag_);
  world_.byId_[object->id()] = object.get();
  // The slot is the index the object is about to take, so it must be read before the push; the
  // move comes last because the lines above still use the pointer.
  object->ownedSlot_ = static_cast<long>(world_.owned_.size());
  world_.owned_.push_back(std::move(object));
}

void Lifecycle::objectRetagged(GameObject& object, const std::string& from, const std::string& to) {
  world_.retag(object, from, to);
}

void Lifecycle::addRoot(GameObject* object) {
  auto& roots = world_.roots_;
  if (std::find(roots.begin(), roots.end(), object) == roots.end()) roots.push_back(object);
}

void Lifecycle::removeRoot(GameObject* object) {
  std::erase(world_.roots_, object);
}

std::vector<GameObject*> Lifecycle::subtreeOf(GameObject& root) {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    const auto& children = o->transform().children();
    // Children go on the stack in reverse so that the first is popped first: A with children B and
    // C, where B has child D, gives A, B, D, C.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  return out;
}

void Lifecycle::wake(Component& c) {
  c.awoken_ = true;
  World::guarded(c, "awake", [&] { c.awake(); });
}

void Lifecycle::componentAdded(Component& c) {
  GameObject& o = c.gameObject();
  if (!o.live_ || !o.activeInHierarchy()) return;
  wake(c);
  // The flags are read again because awake may have disabled, destroyed or already started this
  // very component.
  if (c.enabled_ && !c.running_ && !c.destroyed_) startRunning(c);
}

void Lifecycle::componentEnabledChanged(Component& c) {
  GameObject& o = c.gameObject();
  if (!o.live_ || c.destroyed_) return;
  bool should = c.enabled_ && o.activeInHierarchy();
  if (should && !c.running_) {
    if (!c.awoken_) wake(c);
    if (c.enabled_ && !c.running_) startRunning(c);
  } else if (!should && c.running_) {
    stopRunning(c);
  }
}

void Lifecycle::objectActivationChanged(GameObject& object, bool wasActiveInHierarchy) {
  if (!object.live_ || object.destroyed_) return;
  bool now = object.activeInHierarchy();
  if (now == wasActiveInHierarchy) return;
  std::vector<GameObject*> subtree = subtreeOf(object);
  if (now) {
    std::vector<GameObject*> woken;
    // A descendant switched off by itself stays inactive although its parent came on, so it is
    // left out until its own activation.
    for (GameObject* o : subtree)
      if (o->activeInHierarchy()) woken.push_back(o);
    bringToLife(woken);
    return;
  }
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      // onDisable may change the object's component list, so the loop goes by index and this share
      // keeps the component alive through the call.
      std::shared_ptr<Component> c = o->components_[i];
      if (c->running_) stopRunning(*c);
      // Deactivation stops routines; delayed calls keep their schedule.
      routines_.stopRoutines(*c);
    }
  }
}

void Lifecycle::bringToLife(const std::vector<GameObject*>& objects) {
  // Objects are marked live before any hook runs, so a component that an awake adds to another
  // object of the batch is woken by componentAdded. Inactive ones are marked too, which lets a
  // later activation wake them.
  for (GameObject* o : objects) o->live_ = true;
  std::vector<std::shared_ptr<Component>> all;
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components_) all.push_back(c);
  }
  // Every awake of the batch before any enable or start.
  for (auto& c : all) {
    if (c->awoken_ || c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
    wake(*c);
  }
  for (auto& c : all) {
    if (c->destroyed_ || c->running_ || !c->enabled_ || !c->gameObject().activeInHierarchy())
      continue;
    if (!c->awoken_) wake(*c);
    startRunning(*c);
  }
}

void Lifecycle::startRunning(Component& c) {
  c.running_ = true;
  unsigned hooks = c.type().hooks();
  for (int l = 0; l < kTickLists; ++l)
    if (hooks & kTickHooks[l].flag) addTick(c, l);
  // Queued again on each enable until start has run; if it is disabled and enabled before then, it
  // has two entries, and the started_ check in runPendingStarts drops the second. The ticks and
  // this entry come before onEnable, so a component that disables itself there is taken out of its
  // lists properly.
  if (!c.started_) pendingStarts_.push_back(c.weak_from_this());
  World::guarded(c, "onEnable", [&] { c.onEnable(); });
}

void Lifecycle::stopRunning(Component& c) {
  c.running_ = false;
  for (int l = 0; l < kTickLists; ++l) removeTick(c, l);
  World::guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Lifecycle::addTick(Component& c, int list) {
  if (c.tickSlot_[list] >= 0) return;
  c.tickSlot_[list] = static_cast<int>(ticks_[list].size());
  ticks_[list].push_back(&c);
}

void Lifecycle::removeTick(Component& c, int list) {
  int slot = c.tickSlot_[list];
  if (slot < 0) return;
  // The slot is emptied, not erased, because runTicks may be walking this list by index and a
  // shift would make it skip a component.
  ticks_[list][static_cast<size_t>(slot)] = nullptr;
  c.tickSlot_[list] = -1;
  ticksDirty_[list] = true;
}

// Closes the gaps while keeping the order and rewrites each moved component's slot: [A, null, B]
// becomes [A, B] and B's slot goes from 2 to 1. It must not run during a walk, as entries change
// place.
void Lifecycle::compactTicks() {
  for (int l = 0; l < kTickLists; ++l) {
    if (!ticksDirty_[l]) continue;
    auto& v = ticks_[l];
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
      if (!v[r]) continue;
      v[r]->tickSlot_[l] = static_cast<int>(w);
      v[w++] = v[r];
    }
    v.resize(w);
    ticksDirty_[l] = false;
  }
}

void Lifecycle::runPendingStarts() {
  // A start may set other components running; they land in the emptied member list, and the outer
  // loop starts them in this same call.
  while (!pendingStarts_.empty()) {
    auto list = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& w : list) {
      std::shared_ptr<Component> c = w.lock();
      // One that stopped before its turn is dropped with started_ still false, so startRunning
      // queues it again when it next runs.
      if (!c || c->destroyed_ || c->started_ || !c->running_) continue;
      c->started_ = true;
      World::guarded(*c, "start", [&] { c->start(); });
    }
  }
}

void Lifecycle::runTicks(TickList list) {
  const TickHook& tick = kTickHooks[list];
  auto& v = ticks_[list];
  // Components that start running during the walk wait for the next one.
  size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    // Read afresh from the vector each time: an earlier hook may have emptied this slot or made
    // the vector reallocate.
    Component* c = v[i];
    if (c) World::guarded(*c, tick.name, [c, &tick] { (c->*tick.hook)(); });
  }
  compactTicks();
}

// Works in whole passes, so by the first onDestroy every component of the subtree has stopped and
// its routines are dropped. Components that never woke get no onDestroy but are still marked
// destroyed.
void Lifecycle::retire(const std::vector<GameObject*>& subtree) {
  for (GameObject* o : subtree)
    for (auto& c : o->components_)
      if (c->running_) stopRunning(*c);
  // Only the subtree's components that have something scheduled need dropping; a set of
  // every component of a level scene cost more than the drops themselves.
  std::vector<const Component*> busy = routines_.busyOwners();
  if (!busy.empty()) {
    std::unordered_set<const Component*> owners;
    for (GameObject* o : subtree)
      for (auto& c : o->components_)
        if (std::binary_search(busy.begin(), busy.end(), c.get())) owners.insert(c.get());
    routines_.dropAll(owners);
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->awoken_ && !c->destroyed_) World::guarded(*c, "onDestroy", [&] { c->onDestroy(); });
      c->destroyed_ = true;
    }
  }
}

void Lifecycle::retire(Component& c) {
  if (c.running_) stopRunning(c);
  routines_.dropAll({&c});
  if (c.awoken_) World::guarded(c, "onDestroy", [&] { c.onDestroy(); });
  c.destroyed_ = true;
}

}  // namespace engine
