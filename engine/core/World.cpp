#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/input/InputSystem.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
}  // namespace

// The input system joins first, so it is called ahead of every later system at each point of the
// frame. The previous world is remembered before this one becomes current, so worlds can nest.
World::World()
    : routines_(std::make_unique<RoutineScheduler>(clock_)),
      lifecycle_(std::make_unique<Lifecycle>(*this, *routines_)),
      input_(std::make_unique<InputSystem>()),
      previous_(currentWorld) {
  systems_.push_back(input_.get());
  currentWorld = this;
}

World::~World() {
  // Tear down without running game hooks: the process (or the test) is ending. Waiting
  // routines go first, since their frames may hold references to the objects.
  routines_.reset();
  dropPrepared();
  for (auto& obj : owned_) {
    obj->destroyed_ = true;
    for (auto& c : obj->components_) c->destroyed_ = true;
  }
  owned_.clear();
  currentWorld = previous_;
}

World& World::current() {
  if (!currentWorld) throw std::logic_error("no game world is running");
  return *currentWorld;
}
World* World::currentOrNull() {
  return currentWorld;
}

void World::logHookFailure(Component& c, const char* hook, const std::exception& e) {
  Log::error(c.type().name() + "." + hook + " on '" + c.gameObject().name() + "': " + e.what());
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(const std::string& name, Transform* parent) {
  auto obj = std::make_shared<GameObject>(*this, name);
  GameObject* raw = obj.get();
  // The object is handed to the lifecycle before it is linked into the hierarchy, and is marked
  // live directly because it has no components yet to bring to life.
  lifecycle_->adoptObject(obj);
  raw->live_ = true;
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
  } else {
    lifecycle_->addRoot(raw);
  }
  return raw;
}

// Rotating by one keeps the order of the other roots: with A, B, C, D, moving B gives A, C, D, B.
// An object that is not a root, or is already last, changes nothing.
void World::bringRootToFront(GameObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it == roots_.end() || it + 1 == roots_.end()) return;
  std::rotate(it, it + 1, roots_.end());
}

GameObject* World::findObjectById(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() || it->second->destroyed_ ? nullptr : it->second;
}

void World::forEachObject(const std::function<bool(GameObject&)>& visit, bool activeOnly) const {
  ++sceneWalks_;
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Every ancestor of an object met here was walked, so was active: its own flag decides.
    if (o->destroyed_ || (activeOnly && !o->activeSelf_)) continue;
    if (!visit(*o)) return;
    const auto& ch = o->transform_.children_;
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
}

Component* World::findComponent(const TypeInfo& type, bool activeOnly) const {
  Component* found = nullptr;
  forEachObject(
      [&](GameObject& o) {
        found = o.getComponent(type);
        return found == nullptr;
      },
      activeOnly);
  return found;
}

std::vector<Component*> World::findComponents(const TypeInfo& type, bool activeOnly) const {
  std::vector<Component*> out;
  forEachObject(
      [&](GameObject& o) {
        for (Component* c : o.getComponents(type)) out.push_back(c);
        return true;
      },
      activeOnly);
  return out;
}

GameObject* World::findObject(const std::string& name, bool activeOnly) const {
  GameObject* found = nullptr;
  forEachObject(
      [&](GameObject& o) {
        if (o.name() != name) return true;
        found = &o;
        return false;
      },
      activeOnly);
  return found;
}

GameObject* World::firstInSceneOrder(const std::vector<GameObject*>& objects) const {
  // The least place is the first a depth-first walk over the roots meets.
  GameObject* best = nullptr;
  std::vector<size_t> bestPlace;
  for (GameObject* o : objects) {
    if (!o) continue;
    std::vector<size_t> place = placeInScene(*o);
    if (place.empty()) continue;
    if (!best || place < bestPlace) {
      best = o;
      bestPlace = std::move(place);
    }
  }
  return best;
}

std::vector<size_t> World::placeInScene(const GameObject& object) const {
  std::vector<size_t> place;
  if (object.destroyed_) return place;
  const Transform* t = &object.transform_;
  for (; t->parent_; t = t->parent_) place.push_back(t->siblingIndex());
  auto root = std::find(roots_.begin(), roots_.end(), &t->gameObject());
  if (root == roots_.end()) return {};
  place.push_back(static_cast<size_t>(root - roots_.begin()));
  std::reverse(place.begin(), place.end());
  return place;
}

void World::listRunning(const TypeInfo& type, Component& c) {
  std::vector<Component*>& list = runningListed_[&type];
  if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
  ++listingChanges_;
}

void World::unlistRunning(const TypeInfo& type, Component& c) {
  auto it = runningListed_.find(&type);
  if (it != runningListed_.end()) std::erase(it->second, &c);
  ++listingChanges_;
}

void World::listVisual(Visual& v) {
  if (std::find(visuals_.begin(), visuals_.end(), &v) == visuals_.end()) visuals_.push_back(&v);
}

void World::unlistVisual(Visual& v) {
  std::erase(visuals_, &v);
}

void World::bringVisualsUpToDate() {
  for (Visual* v : visuals_) v->placeVisuals();
}

const std::vector<Component*>& World::runningListed(const TypeInfo& type) const {
  static const std::vector<Component*> none;
  auto it = runningListed_.find(&type);
  return it == runningListed_.end() ? none : it->second;
}

const std::vector<GameObject*>& World::objectsTagged(const std::string& tag) const {
  static const std::vector<GameObject*> none;
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? none : it->second;
}

void World::retag(GameObject& object, const std::string& from, const std::string& to) {
  auto it = tagged_.find(from);
  if (it != tagged_.end()) {
    std::erase(it->second, &object);
    if (it->second.empty()) tagged_.erase(it);
  }
  if (!to.empty()) tagged_[to].push_back(&object);
}

void World::destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  long slot = object->ownedSlot_;
  if (slot < 0 || owned_[static_cast<size_t>(slot)].get() != object) return;
  for (const auto& p : pendingObjectDestroys_)
    if (p.get() == object) return;
  pendingObjectDestroys_.push_back(owned_[static_cast<size_t>(slot)]);
}

void World::destroy(Component* component) {
  if (!component || component->destroyed_) return;
  pendingComponentDestroys_.push_back(component->shared_from_this());
}

void World::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The flag goes on the root because unloadScene looks at roots only; flagging a child would not
  // save it.
  object->transform_.root()->gameObject().persistent_ = true;
}

void World::destroyNow(GameObject* object) {
  if (object->destroyed_) return;
  std::vector<GameObject*> subtree = Lifecycle::subtreeOf(*object);
  for (GameObject* o : subtree) o->destroying_ = true;
  lifecycle_->retire(subtree);
  if (Transform* p = object->transform_.parent_) {
    p->detachChild(&object->transform_);
    object->transform_.parent_ = nullptr;
    object->transform_.forgetWorldPose();
  } else {
    lifecycle_->removeRoot(object);
  }
  std::vector<std::shared_ptr<GameObject>> keep;
  std::vector<const std::string*> tags;  // each tag the subtree carries, once
  for (GameObject* o : subtree) {
    o->destroyed_ = true;
    byId_.erase(o->id());
    if (!o->tag_.empty() && std::find_if(tags.begin(), tags.end(), [&](const std::string* t) {
                              return *t == o->tag_;
                            }) == tags.end())
      tags.push_back(&o->tag_);
    if (std::shared_ptr<GameObject> kept = release(*o)) keep.push_back(std::move(kept));
  }
  // Each tag's list is swept once for the whole subtree: taking the objects out one by one
  // made letting go of a level scene's thousands of tagged pieces take longer than loading it.
  for (const std::string* tag : tags) {
    auto it = tagged_.find(*tag);
    if (it == tagged_.end()) continue;
    std::erase_if(it->second, [](const GameObject* g) { return g->destroyed_; });
    if (it->second.empty()) tagged_.erase(it);
  }
  // `keep` releases the objects here; weak references to them now read as none.
}

std::shared_ptr<GameObject> World::release(GameObject& object) {
  long slot = object.ownedSlot_;
  if (slot < 0 || owned_[static_cast<size_t>(slot)].get() != &object) return nullptr;
  std::shared_ptr<GameObject> out = std::move(owned_[static_cast<size_t>(slot)]);
  if (static_cast<size_t>(slot) + 1 != owned_.size()) {
    owned_[static_cast<size_t>(slot)] = std::move(owned_.back());
    owned_[static_cast<size_t>(slot)]->ownedSlot_ = slot;
  }
  owned_.pop_back();
  object.ownedSlot_ = -1;
  return out;
}

void World::applyDestructions() {
  // Destroy hooks may destroy more; a bounded number of rounds keeps a chain from looping.
  for (int round = 0; round < 64; ++round) {
    if (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty()) return;
    // The queues are emptied into locals, so a request made by a destroy hook lands in the next
    // round instead of growing the list being walked. Whatever is left after the last round waits
    // for the next call.
    auto objects = std::move(pendingObjectDestroys_);
    pendingObjectDestroys_.clear();
    auto comps = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (auto& c : comps) {
      if (c->destroyed_) continue;
      lifecycle_->retire(*c);
      std::erase(c->object_->components_, c);
    }
    // If a parent and its child were both queued, whichever is left by the time its turn comes is
    // already flagged, and destroyNow returns at once.
    for (auto& o : objects) destroyNow(o.get());
  }
}

GameObject* World::instantiate(GameObject& original, Transform* parent) {
  return cloneObject(*this, original, parent);
}

// ---------------------------------------------------------------- routines

void World::startRoutine(Component& owner, Routine routine) {
  routines_->start(owner, std::move(routine));
}
void World::stopRoutines(Component& owner) {
  routines_->stopRoutines(owner);
}
void World::invoke(Component& owner, const std::string& operation, float delay) {
  routines_->invoke(owner, operation, delay);
}
void World::cancelInvoke(Component& owner) {
  routines_->cancelInvokes(owner);
}
bool World::isInvoking(const Component& owner) const {
  return routines_->isInvoking(owner);
}
size_t World::pendingRoutineCount() const {
  return routines_->pendingCount();
}

// ---------------------------------------------------------------- frame

void World::addSystem(WorldSystem* system) {
  systems_.push_back(system);
}
void World::removeSystem(WorldSystem* system) {
  std::erase(systems_, system);
}

// Notices for destroyed components or inactive objects are dropped, not kept for later. A
// std::exception thrown by the notice is logged, so the caller can go on delivering.
void World::deliver(Component& target, const std::function<void(Component&)>& notice) {
  if (target.destroyed_ || !target.gameObject().activeInHierarchy()) return;
  guarded(target, "notice", [&] { notice(target); });
}

void World::runFrame(double realSeconds) {
  if (frameLengths_) realSeconds = frameLengths_(realSeconds);
  clock_.beginFrame(realSeconds);
  // The devices are read first, and the components that drive from them sample them before
  // the fixed steps, so a press acts on the very next physics step.
  for (WorldSystem* s : systems_) s->beginFrame(clock_.realDelta());
  lifecycle_->runPendingStarts();
  lifecycle_->runTicks(Lifecycle::kInputList);
  lifecycle_->runPendingStarts();

  while (clock_.beginFixedStep()) {
    lifecycle_->runTicks(Lifecycle::kFixedList);
    for (WorldSystem* s : systems_) s->fixedStep(kFixedStep);
    clock_.endFixedStep();
    lifecycle_->runPendingStarts();
  }

  lifecycle_->runPendingStarts();
  lifecycle_->runTicks(Lifecycle::kUpdateList);
  routines_->resumeDue();
  lifecycle_->runTicks(Lifecycle::kLateList);
  for (WorldSystem* s : systems_) s->guiPass();
  lifecycle_->runTicks(Lifecycle::kGuiList);
  for (WorldSystem* s : systems_) s->present();

  applyDestructions();
  applySceneLoad();
  for (WorldSystem* s : systems_) s->frameEnded();
  // Taken first: a task may run frames, whose own tasks then run within it.
  std::vector<std::function<void()>> tasks;
  tasks.swap(afterFrame_);
  for (auto& task : tasks) task();
}

// ---------------------------------------------------------------- scenes

void World::applySceneLoad() {
  std::optional<std::string> name = scenes_.takeRequest();
  if (!name) return;
  if (prepared_ && *name == preparedName_) {
    std::unique_ptr<SceneData> data = std::move(prepared_);
    installScene(*name, *data);
    return;
  }
  dropPrepared();  // a later request of the frame won
  std::string why;
  if (!loadSceneNow(*name, &why)) Log::error(why);
}

bool World::requestCheckedLoad(const std::string& nameOrIndex, std::string* why) {
  std::optional<std::string> name = scenes_.resolve(nameOrIndex, why);
  if (!name) return false;
  dropPrepared();
  auto data = std::make_unique<SceneData>();
  if (!buildScene(*this, scenes_.fileOf(*name), *data, why)) return false;
  prepared_ = std::move(data);
  preparedName_ = *name;
  scenes_.request(*name);
  return true;
}

void World::dropPrepared() {
  if (!prepared_) return;
  for (auto& o : prepared_->objects) o->markDestroyedDuringLoad();
  prepared_.reset();
}

void World::unloadScene() {
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!r->persistent_) doomed.push_back(r);
  // Root by root, in scene order, the hooks run as a single destruction runs them, and each
  // subtree reads as destroyed once its hooks are done. The bookkeeping a single destruction
  // keeps up (roots, ids, tag lists, the kept objects) is then swept once for the whole
  // scene: done root by root, each sweep walked the lists of every object still left.
  bool any = false;
  for (GameObject* r : doomed) {
    if (r->destroyed_) continue;
    std::vector<GameObject*> subtree = Lifecycle::subtreeOf(*r);
    for (GameObject* o : subtree) o->destroying_ = true;
    lifecycle_->retire(subtree);
    for (GameObject* o : subtree) o->destroyed_ = true;
    any = true;
  }
  if (any) {
    auto gone = [](const GameObject* o) { return o->destroyed_; };
    std::erase_if(roots_, gone);
    for (auto it = tagged_.begin(); it != tagged_.end();) {
      std::erase_if(it->second, gone);
      it = it->second.empty() ? tagged_.erase(it) : std::next(it);
    }
    // The survivors keep their order; the rest are let go in the order they were taken,
    // after every list above has forgotten them.
    std::vector<std::shared_ptr<GameObject>> keep;
    keep.reserve(owned_.size());
    size_t w = 0;
    for (size_t r = 0; r < owned_.size(); ++r) {
      if (owned_[r]->destroyed_) {
        owned_[r]->ownedSlot_ = -1;
        keep.push_back(std::move(owned_[r]));
        continue;
      }
      owned_[r]->ownedSlot_ = static_cast<long>(w);
      if (w != r) owned_[w] = std::move(owned_[r]);
      ++w;
    }
    owned_.resize(w);
    // The ids of the few survivors are listed afresh: erasing the rest one by one hashed each.
    byId_.clear();
    for (const auto& o : owned_) byId_[o->id()] = o.get();
  }
  applyDestructions();
}

bool World::loadSceneNow(const std::string& nameOrIndex, std::string* why) {
  std::optional<std::string> name = scenes_.resolve(nameOrIndex, why);
  if (!name) return false;
  SceneData data;
  // The scene is built into data, apart from the running one; returning here leaves the current
  // scene installed.
  if (!buildScene(*this, scenes_.fileOf(*name), data, why)) return false;
  installScene(*name, data);
  return true;
}

bool World::loadSceneFromJson(const nlohmann::json& document, const std::string& name,
                              std::string* why) {
  SceneData data;
  if (!buildSceneFromJson(*this, document, name, data, why)) return false;
  installScene(name, data);
  return true;
}

bool World::loadSceneFromSource(SceneSource& source, const std::string& name, std::string* why) {
  SceneData data;
  if (!buildScene(*this, source, data, why)) return false;
  installScene(name, data);
  return true;
}

void World::installScene(const std::string& name, SceneData& data) {
  unloadScene();
  // One-shot requests raised in the old scene do not reach the new one's objects.
  SceneManager::lowerSceneFlags();
  clock_.setHeld(false);
  // Room for the whole scene at once: grown object by object, the tables of a level scene
  // are rebuilt a dozen times over.
  owned_.reserve(owned_.size() + data.objects.size());
  byId_.reserve(byId_.size() + data.objects.size());
  for (auto& obj : data.objects) lifecycle_->adoptObject(obj);
  for (GameObject* r : data.roots) lifecycle_->addRoot(r);
  scenes_.setActive(name);
  applySceneSettings(data);
  std::vector<GameObject*> all;
  for (auto& obj : data.objects) all.push_back(obj.get());
  lifecycle_->bringToLife(all);
}

// ---------------------------------------------------------------- helpers

void destroy(GameObject* object) {
  World::current().destroy(object);
}
void destroy(Component* component) {
  World::current().destroy(component);
}

}  // namespace engine
