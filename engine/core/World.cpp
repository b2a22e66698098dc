#include "engine/core/World.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
constexpr double kMaxFrame = 1.0 / 3.0;
}  // namespace

World::World() : previous_(currentWorld) {
  currentWorld = this;
}

World::~World() {
  // Tear down without running game hooks: the process (or the test) is ending.
  for (auto* list : {&tasks_, &incoming_})
    for (Task& t : *list)
      if (t.handle) t.handle.destroy();
  tasks_.clear();
  incoming_.clear();
  for (auto& [ptr, obj] : owned_) {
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
  adoptObject(obj);
  raw->live_ = true;
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
  } else {
    addRoot(raw);
  }
  return raw;
}

void World::adoptObject(std::shared_ptr<GameObject> object) {
  byId_[object->id()] = object.get();
  owned_[object.get()] = std::move(object);
}

void World::addRoot(GameObject* object) {
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}
void World::removeRoot(GameObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

GameObject* World::findObjectById(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() || it->second->destroyed_ ? nullptr : it->second;
}

void World::forEachObject(const std::function<bool(GameObject&)>& visit) const {
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    if (!visit(*o)) return;
    const auto& ch = o->transform_.children_;
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
}

Component* World::findComponent(const TypeInfo& type, bool activeOnly) const {
  Component* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (activeOnly && !o.activeInHierarchy()) return true;
    found = o.getComponent(type);
    return found == nullptr;
  });
  return found;
}

std::vector<Component*> World::findComponents(const TypeInfo& type, bool activeOnly) const {
  std::vector<Component*> out;
  forEachObject([&](GameObject& o) {
    if (activeOnly && !o.activeInHierarchy()) return true;
    for (Component* c : o.getComponents(type)) out.push_back(c);
    return true;
  });
  return out;
}

GameObject* World::findObject(const std::string& name, bool activeOnly) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (o.name() == name && (!activeOnly || o.activeInHierarchy())) {
      found = &o;
      return false;
    }
    return true;
  });
  return found;
}

void World::destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  auto it = owned_.find(object);
  if (it == owned_.end()) return;
  for (const auto& p : pendingObjectDestroys_)
    if (p.get() == object) return;
  pendingObjectDestroys_.push_back(it->second);
}

void World::destroy(Component* component) {
  if (!component || component->destroyed_) return;
  pendingComponentDestroys_.push_back(component->shared_from_this());
}

void World::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform_.root()->gameObject().persistent_ = true;
}

void World::collectSubtree(GameObject* object, std::vector<GameObject*>& out) const {
  out.push_back(object);
  for (Transform* c : object->transform_.children_) collectSubtree(&c->gameObject(), out);
}

void World::destroyNow(GameObject* object) {
  if (object->destroyed_) return;
  std::vector<GameObject*> subtree;
  collectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->running_) stopRunning(*c);
    }
  }
  // One pass over the schedule for the whole subtree, not one per component.
  std::unordered_set<const Component*> owners;
  for (GameObject* o : subtree)
    for (auto& c : o->components_) owners.insert(c.get());
  killTasks([&owners](const Task& t) { return owners.count(t.ownerRaw) > 0; });
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->awoken_ && !c->destroyed_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
      c->destroyed_ = true;
    }
  }
  if (Transform* p = object->transform_.parent_) {
    p->detachChild(&object->transform_);
    object->transform_.parent_ = nullptr;
  } else {
    removeRoot(object);
  }
  std::vector<std::shared_ptr<GameObject>> keep;
  for (GameObject* o : subtree) {
    o->destroyed_ = true;
    byId_.erase(o->id());
    auto it = owned_.find(o);
    if (it != owned_.end()) {
      keep.push_back(std::move(it->second));
      owned_.erase(it);
    }
  }
  // `keep` releases the objects here; weak references to them now read as none.
}

void World::applyDestructions() {
  for (int guard = 0; guard < 64; ++guard) {
    if (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty()) return;
    auto objects = std::move(pendingObjectDestroys_);
    pendingObjectDestroys_.clear();
    auto comps = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (auto& c : comps) {
      if (c->destroyed_) continue;
      if (c->running_) stopRunning(*c);
      Component* raw = c.get();
      killTasks([raw](const Task& t) { return t.ownerRaw == raw; });
      if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
      c->destroyed_ = true;
      auto& list = c->object_->components_;
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
    for (auto& o : objects) destroyNow(o.get());
  }
}

GameObject* World::instantiate(GameObject& original, Transform* parent) {
  return cloneObject(*this, original, parent);
}

// ---------------------------------------------------------------- lifecycle

void World::componentAdded(Component& c) {
  GameObject& o = c.gameObject();
  if (!o.live_ || !o.activeInHierarchy()) return;
  c.awoken_ = true;
  guarded(c, "awake", [&] { c.awake(); });
  if (c.enabled_ && !c.running_ && !c.destroyed_) startRunning(c);
}

void World::componentEnabledChanged(Component& c) {
  GameObject& o = c.gameObject();
  if (!o.live_ || c.destroyed_) return;
  bool should = c.enabled_ && o.activeInHierarchy();
  if (should && !c.running_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      guarded(c, "awake", [&] { c.awake(); });
    }
    if (c.enabled_ && !c.running_) startRunning(c);
  } else if (!should && c.running_) {
    stopRunning(c);
  }
}

void World::objectActivationChanged(GameObject& object, bool wasActiveInHierarchy) {
  if (!object.live_ || object.destroyed_) return;
  bool now = object.activeInHierarchy();
  if (now == wasActiveInHierarchy) return;
  std::vector<GameObject*> subtree;
  collectSubtree(&object, subtree);
  if (now) {
    std::vector<GameObject*> woken;
    for (GameObject* o : subtree)
      if (o->activeInHierarchy()) woken.push_back(o);
    bringToLife(woken);
  } else {
    for (GameObject* o : subtree) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        std::shared_ptr<Component> c = o->components_[i];
        if (c->running_) stopRunning(*c);
        Component* raw = c.get();
        // Deactivation stops routines; delayed calls keep their schedule.
        killTasks([raw](const Task& t) { return t.ownerRaw == raw && t.handle; });
      }
    }
  }
}

void World::bringToLife(const std::vector<GameObject*>& objects) {
  for (GameObject* o : objects) o->live_ = true;
  std::vector<std::shared_ptr<Component>> all;
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components_) all.push_back(c);
  }
  for (auto& c : all) {
    if (c->awoken_ || c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
    c->awoken_ = true;
    guarded(*c, "awake", [&] { c->awake(); });
  }
  for (auto& c : all) {
    if (c->destroyed_ || c->running_ || !c->enabled_ || !c->gameObject().activeInHierarchy())
      continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      guarded(*c, "awake", [&] { c->awake(); });
    }
    startRunning(*c);
  }
}

void World::startRunning(Component& c) {
  c.running_ = true;
  unsigned hooks = c.type().hooks();
  if (hooks & kHookUpdate) addTick(c, kUpdateList);
  if (hooks & kHookFixedUpdate) addTick(c, kFixedList);
  if (hooks & kHookLateUpdate) addTick(c, kLateList);
  if (hooks & kHookGui) addTick(c, kGuiList);
  if (!c.started_) pendingStarts_.push_back(c.weak_from_this());
  guarded(c, "onEnable", [&] { c.onEnable(); });
}

void World::stopRunning(Component& c) {
  c.running_ = false;
  for (int l = 0; l < kTickLists; ++l) removeTick(c, l);
  guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::addTick(Component& c, int list) {
  if (c.tickSlot_[list] >= 0) return;
  c.tickSlot_[list] = static_cast<int>(ticks_[list].size());
  ticks_[list].push_back(&c);
}

void World::removeTick(Component& c, int list) {
  int slot = c.tickSlot_[list];
  if (slot < 0) return;
  ticks_[list][static_cast<size_t>(slot)] = nullptr;
  c.tickSlot_[list] = -1;
  ticksDirty_[list] = true;
}

void World::compactTicks() {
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

void World::runPendingStarts() {
  while (!pendingStarts_.empty()) {
    auto list = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& w : list) {
      std::shared_ptr<Component> c = w.lock();
      if (!c || c->destroyed_ || c->started_ || !c->running_) continue;
      c->started_ = true;
      guarded(*c, "start", [&] { c->start(); });
    }
  }
}

void World::runTicks(int list, void (Component::*hook)(), const char* name) {
  auto& v = ticks_[list];
  size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (c) guarded(*c, name, [c, hook] { (c->*hook)(); });
  }
  compactTicks();
}

// ---------------------------------------------------------------- routines

void World::startRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
    Log::error("routine not started: '" + owner.gameObject().name() + "' is inactive");
    h.destroy();
    return;
  }
  Task t;
  t.seq = ++taskSeq_;
  t.owner = owner.weak_from_this();
  t.ownerRaw = &owner;
  t.handle = h;
  runningHandles_.push_back({h, &owner});
  h.resume();
  runningHandles_.pop_back();
  bool killed = std::find(doomed_.begin(), doomed_.end(), h) != doomed_.end();
  if (killed) doomed_.erase(std::remove(doomed_.begin(), doomed_.end(), h), doomed_.end());
  if (h.done() || killed || owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
    if (h.promise().error) logRoutineError(owner, h);
    h.destroy();
    return;
  }
  scheduleFromWait(t);
  incoming_.push_back(std::move(t));
}

void World::logRoutineError(Component& owner, Routine::Handle h) {
  try {
    std::rethrow_exception(h.promise().error);
  } catch (const std::exception& e) {
    Log::error(owner.type().name() + " routine on '" + owner.gameObject().name() +
               "': " + e.what());
  } catch (...) {
    Log::error(owner.type().name() + " routine on '" + owner.gameObject().name() + "' failed");
  }
}

void World::scheduleFromWait(Task& t) {
  RoutineWait& w = t.handle.promise().wait;
  t.kind = w.kind;
  t.readyFrame = frameCount_ + 1;
  t.condition = nullptr;  // drop the previous wait's condition and what it captured
  switch (w.kind) {
    case RoutineWait::Kind::ScaledSeconds:
      t.due = scaledTime_ + w.seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      t.due = realTime_ + w.seconds;
      break;
    case RoutineWait::Kind::Condition:
      t.condition = std::move(w.condition);
      t.due = -std::numeric_limits<double>::infinity();
      break;
    default:
      t.kind = RoutineWait::Kind::Frame;
      t.due = -std::numeric_limits<double>::infinity();
      break;
  }
  w = RoutineWait{};
}

void World::stopRoutines(Component& owner) {
  Component* raw = &owner;
  killTasks([raw](const Task& t) { return t.ownerRaw == raw && t.handle; });
}

void World::invoke(Component& owner, const std::string& operation, float delay) {
  Task t;
  t.seq = ++taskSeq_;
  t.owner = owner.weak_from_this();
  t.ownerRaw = &owner;
  t.operation = operation;
  t.kind = RoutineWait::Kind::ScaledSeconds;
  t.due = scaledTime_ + std::max(0.0f, delay);
  t.readyFrame = frameCount_ + 1;
  incoming_.push_back(std::move(t));
}

void World::cancelInvoke(Component& owner) {
  Component* raw = &owner;
  killTasks([raw](const Task& t) { return t.ownerRaw == raw && !t.handle; });
}

bool World::isInvoking(const Component& owner) const {
  auto pending = [&](const Task& t) { return !t.dead && !t.handle && t.ownerRaw == &owner; };
  return std::any_of(tasks_.begin(), tasks_.end(), pending) ||
         std::any_of(incoming_.begin(), incoming_.end(), pending);
}

bool World::isRunning(Routine::Handle h) const {
  return std::any_of(runningHandles_.begin(), runningHandles_.end(),
                     [h](const RunningRoutine& r) { return r.handle == h; });
}

size_t World::pendingRoutineCount() const {
  auto live = [](const Task& t) { return !t.dead; };
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), live) +
                             std::count_if(incoming_.begin(), incoming_.end(), live));
}

bool World::killTasks(const std::function<bool(const Task&)>& which) {
  bool any = false;
  auto kill = [&](Task& t) {
    if (t.dead || !which(t)) return;
    t.dead = true;
    any = true;
    if (t.handle) {
      if (isRunning(t.handle)) {
        doomed_.push_back(t.handle);  // destroyed once it suspends
      } else {
        t.handle.destroy();
      }
      t.handle = {};
    }
  };
  for (Task& t : tasks_) kill(t);
  for (Task& t : incoming_) kill(t);
  // A routine still running its first leg has no task yet: doom it by its owner, so it is
  // destroyed as soon as it suspends.
  for (const RunningRoutine& r : runningHandles_) {
    Task probe;
    probe.ownerRaw = r.owner;
    probe.handle = r.handle;
    if (which(probe) && std::find(doomed_.begin(), doomed_.end(), r.handle) == doomed_.end()) {
      doomed_.push_back(r.handle);
      any = true;
    }
  }
  return any;
}

void World::resumeTasks() {
  for (Task& t : incoming_) tasks_.push_back(std::move(t));
  incoming_.clear();
  readyScratch_.clear();
  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& t = tasks_[i];
    if (t.dead || frameCount_ < t.readyFrame) continue;
    bool ready = false;
    switch (t.kind) {
      case RoutineWait::Kind::ScaledSeconds:
        ready = scaledTime_ >= t.due;
        break;
      case RoutineWait::Kind::RealSeconds:
        ready = realTime_ >= t.due;
        break;
      case RoutineWait::Kind::Condition:
        try {
          ready = t.condition();
        } catch (const std::exception& e) {
          Log::error(std::string("routine wait condition failed: ") + e.what());
          ready = true;
        }
        break;
      default:
        ready = true;
    }
    if (ready) readyScratch_.push_back(i);
  }
  std::stable_sort(readyScratch_.begin(), readyScratch_.end(), [this](size_t a, size_t b) {
    const Task& x = tasks_[a];
    const Task& y = tasks_[b];
    if (x.due != y.due) return x.due < y.due;
    return x.seq < y.seq;
  });
  for (size_t index : readyScratch_) {
    Task& t = tasks_[index];
    if (t.dead) continue;
    std::shared_ptr<Component> owner = t.owner.lock();
    if (!owner || owner->destroyed_) {
      killTasks([&t](const Task& x) { return &x == &t; });
      continue;
    }
    if (!t.handle) {
      t.dead = true;
      const TypeInfo::Operation* op = owner->type().operation(t.operation);
      if (!op) {
        Log::error("no operation named '" + t.operation + "' on " + owner->type().name());
        continue;
      }
      guarded(*owner, t.operation.c_str(), [&] { (*op)(*owner, std::nullopt); });
      continue;
    }
    Routine::Handle h = t.handle;
    runningHandles_.push_back({h, owner.get()});
    h.resume();
    runningHandles_.pop_back();
    Task& after = tasks_[index];  // tasks_ does not grow while resuming (new ones go to incoming_)
    bool killed = std::find(doomed_.begin(), doomed_.end(), h) != doomed_.end();
    if (killed) {
      doomed_.erase(std::remove(doomed_.begin(), doomed_.end(), h), doomed_.end());
      h.destroy();
      continue;
    }
    if (h.done()) {
      if (h.promise().error) logRoutineError(*owner, h);
      h.destroy();
      after.handle = {};
      after.dead = true;
      continue;
    }
    scheduleFromWait(after);
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.dead; }),
               tasks_.end());
}

// ---------------------------------------------------------------- frame

void World::addSystem(WorldSystem* system) {
  systems_.push_back(system);
}
void World::removeSystem(WorldSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void World::deliver(Component& target, const std::function<void(Component&)>& notice) {
  if (target.destroyed_ || !target.gameObject().activeInHierarchy()) return;
  guarded(target, "notice", [&] { notice(target); });
}

void World::runFrame(double realSeconds) {
  if (!(realSeconds >= 0)) realSeconds = 0;
  realDelta_ = std::min(realSeconds, kMaxFrame);
  scaledDelta_ = realDelta_ * timeScale_;
  realTime_ += realDelta_;
  scaledTime_ += scaledDelta_;
  ++frameCount_;
  Input::beginFrame(static_cast<float>(realDelta_));

  for (WorldSystem* s : systems_) s->beginFrame(realDelta_);
  runPendingStarts();

  fixedAccumulator_ += scaledDelta_;
  const double step = kFixedStep;
  while (fixedAccumulator_ >= step - 1e-7) {
    fixedAccumulator_ -= step;
    inFixedStep_ = true;
    runTicks(kFixedList, &Component::fixedUpdate, "fixedUpdate");
    for (WorldSystem* s : systems_) s->fixedStep(kFixedStep);
    inFixedStep_ = false;
    runPendingStarts();
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  runPendingStarts();
  runTicks(kUpdateList, &Component::update, "update");
  resumeTasks();
  runTicks(kLateList, &Component::lateUpdate, "lateUpdate");
  for (WorldSystem* s : systems_) s->guiPass();
  runTicks(kGuiList, &Component::onGUI, "onGUI");
  for (WorldSystem* s : systems_) s->present();

  applyDestructions();
  applySceneLoad();
  for (WorldSystem* s : systems_) s->frameEnded();
}

// ---------------------------------------------------------------- scenes

int World::sceneBuildIndex() const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == sceneName_) return static_cast<int>(i);
  return -1;
}

void World::requestLoad(const std::string& name) {
  pendingLoad_ = name;
}

void World::requestLoad(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
    Log::error("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  pendingLoad_ = buildList_[static_cast<size_t>(buildIndex)];
}

void World::applySceneLoad() {
  if (!pendingLoad_) return;
  std::string name = *pendingLoad_;
  pendingLoad_.reset();
  std::string why;
  if (!loadSceneNow(name, &why)) Log::error(why);
}

void World::unloadScene() {
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!r->persistent_) doomed.push_back(r);
  for (GameObject* r : doomed) destroyNow(r);
  applyDestructions();
}

bool World::loadSceneNow(const std::string& nameOrIndex, std::string* why) {
  std::string name = nameOrIndex;
  if (!name.empty() &&
      std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
    size_t index = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || index >= buildList_.size()) {
      if (why) *why = "no scene at build index " + name;
      return false;
    }
    name = buildList_[index];
  }
  if (!isPlainSceneName(name)) {
    if (why) *why = "no scene named '" + name + "'";
    return false;
  }
  SceneData data;
  if (!buildScene(*this, sceneFolder_ / (name + ".json"), data, why)) return false;
  installScene(name, data);
  return true;
}

bool World::isPlainSceneName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name[0] != '.';
}

bool World::loadSceneFromJson(const nlohmann::json& document, const std::string& name,
                              std::string* why) {
  SceneData data;
  if (!buildSceneFromJson(*this, document, name, data, why)) return false;
  installScene(name, data);
  return true;
}

void World::installScene(const std::string& name, SceneData& data) {
  unloadScene();
  for (auto& obj : data.objects) adoptObject(obj);
  for (GameObject* r : data.roots) addRoot(r);
  sceneName_ = name;
  applySceneSettings(data);
  std::vector<GameObject*> all;
  for (auto& obj : data.objects) all.push_back(obj.get());
  bringToLife(all);
}

// ---------------------------------------------------------------- helpers

void destroy(GameObject* object) {
  World::current().destroy(object);
}
void destroy(Component* component) {
  World::current().destroy(component);
}

float Time::deltaTime() {
  return World::current().deltaTime();
}
float Time::unscaledDeltaTime() {
  return World::current().unscaledDeltaTime();
}
float Time::time() {
  return static_cast<float>(World::current().scaledTime());
}
float Time::unscaledTime() {
  return static_cast<float>(World::current().realTime());
}
float Time::timeScale() {
  return World::current().timeScale();
}
void Time::setTimeScale(float scale) {
  World::current().setTimeScale(scale);
}
float Time::fixedDeltaTime() {
  return World::kFixedStep;
}
long long Time::frameCount() {
  return World::current().frameCount();
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(World::current().random());
}
float Random::range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(World::current().random());
}
float Random::value() {
  return range(0.0f, 1.0f);
}

}  // namespace engine
