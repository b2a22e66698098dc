#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class TypeInfo;
struct SceneData;

/// A service that lives beside the scene and joins the frame at fixed points
/// (physics, sound, drawing). The core knows only this interface.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// Start of a frame: input is read.
  virtual void beginFrame(double /*realSeconds*/) {}
  /// One fixed step of `dt` seconds, after the components' fixed updates.
  virtual void fixedStep(float /*dt*/) {}
  /// Before the components' immediate-mode GUI pass.
  virtual void guiPass() {}
  /// After the GUI passes: the frame is drawn / heard.
  virtual void present() {}
  /// After pending loads and destructions were applied.
  virtual void frameEnded() {}
};

/// The running game: the loaded scene and its objects, time, routines and delayed calls,
/// scene loads and destruction. One World is current at a time; static helpers
/// (Time, SceneManager, GameObject::find) use it.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();
  static World* currentOrNull();

  // ---- objects ----
  /// A new, active, empty object at the scene root (or under `parent`).
  GameObject* createObject(const std::string& name, Transform* parent = nullptr);
  /// Destroys the object (with its children) at the end of the frame.
  void destroy(GameObject* object);
  /// Removes the component at the end of the frame.
  void destroy(Component* component);
  /// Keeps the root object (with its children) through later scene loads.
  void dontDestroyOnLoad(GameObject* object);
  /// A copy of the object and its children, named with "(Clone)", placed at the root.
  GameObject* instantiate(GameObject& original, Transform* parent = nullptr);
  GameObject* findObjectById(std::uint64_t id) const;

  /// Every object in scene order (depth-first over the roots), active or not.
  void forEachObject(const std::function<bool(GameObject&)>& visit) const;
  /// First component of the type in scene order, on any object, enabled or not.
  Component* findComponent(const TypeInfo& type, bool activeOnly = false) const;
  std::vector<Component*> findComponents(const TypeInfo& type, bool activeOnly = false) const;
  GameObject* findObject(const std::string& name, bool activeOnly = true) const;
  const std::vector<GameObject*>& roots() const { return roots_; }

  // ---- scenes ----
  /// Names of the scenes in build order (index 0 is the first screen).
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  void setSceneFolder(std::filesystem::path folder) { sceneFolder_ = std::move(folder); }
  const std::filesystem::path& sceneFolder() const { return sceneFolder_; }
  /// A scene name is a plain file name inside the scene folder, never a path.
  static bool isPlainSceneName(const std::string& name);
  /// Requests a load that replaces the scene when the frame ends.
  void requestLoad(const std::string& name);
  void requestLoad(int buildIndex);
  /// Loads a scene file now (outside a frame), replacing the current scene.
  /// False with a reason on a missing or malformed file; the current scene then stays.
  bool loadSceneNow(const std::string& nameOrIndex, std::string* why);
  /// Same, from an already parsed scene document; `name` names it in messages and as the
  /// active scene.
  bool loadSceneFromJson(const nlohmann::json& document, const std::string& name, std::string* why);
  const std::string& sceneName() const { return sceneName_; }
  int sceneBuildIndex() const;

  // ---- the frame ----
  /// Runs one frame of `realSeconds` real time (capped at 1/3 s).
  void runFrame(double realSeconds);
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float deltaTime() const { return inFixedStep_ ? kFixedStep : static_cast<float>(scaledDelta_); }
  float unscaledDeltaTime() const { return static_cast<float>(realDelta_); }
  double scaledTime() const { return scaledTime_; }
  double realTime() const { return realTime_; }
  long long frameCount() const { return frameCount_; }
  static constexpr float kFixedStep = 0.02f;
  /// Set when the game asked to end (Application quit).
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  void addSystem(WorldSystem* system);
  void removeSystem(WorldSystem* system);
  /// Calls fn for every component that should get a physics notice; used by physics.
  void deliver(Component& target, const std::function<void(Component&)>& notice);

  // ---- randomness ----
  void seed(std::uint64_t seed) { random_.seed(seed); }
  std::mt19937_64& random() { return random_; }

  // ---- routines and delayed calls ----
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(Component& owner);
  void invoke(Component& owner, const std::string& operation, float delay);
  void cancelInvoke(Component& owner);
  bool isInvoking(const Component& owner) const;
  /// Routines and delayed calls waiting to run.
  size_t pendingRoutineCount() const;

  // ---- lifecycle, used by GameObject, Component and the scene loader ----
  void componentAdded(Component& c);
  void componentEnabledChanged(Component& c);
  void objectActivationChanged(GameObject& object, bool wasActiveInHierarchy);
  /// Starts the lifecycle of freshly built objects: awake for all, then enable.
  void bringToLife(const std::vector<GameObject*>& objects);
  void adoptObject(std::shared_ptr<GameObject> object);
  void removeRoot(GameObject* object);
  void addRoot(GameObject* object);
  std::uint64_t nextObjectId() { return ++lastObjectId_; }
  /// Runs a hook, logging (not propagating) what it throws.
  template <class Body>
  static void guarded(Component& c, const char* hook, Body&& body) {
    try {
      body();
    } catch (const std::exception& e) {
      logHookFailure(c, hook, e);
    }
  }
  static void logHookFailure(Component& c, const char* hook, const std::exception& e);

 private:
  struct Task {
    std::uint64_t seq = 0;
    std::weak_ptr<Component> owner;
    Component* ownerRaw = nullptr;
    Routine::Handle handle;  // a routine, or
    std::string operation;   // a delayed call
    RoutineWait::Kind kind = RoutineWait::Kind::Frame;
    double due = 0;
    std::function<bool()> condition;
    long long readyFrame = 0;  // frame waits resume in a later frame than they were made
    bool dead = false;
  };
  enum TickList { kUpdateList, kFixedList, kLateList, kGuiList, kTickLists };

  void startRunning(Component& c);
  void stopRunning(Component& c);
  void addTick(Component& c, int list);
  void removeTick(Component& c, int list);
  void compactTicks();
  void runPendingStarts();
  void runTicks(int list, void (Component::*hook)(), const char* name);
  void resumeTasks();
  void scheduleFromWait(Task& task);
  void applyDestructions();
  void installScene(const std::string& name, SceneData& data);
  void applySceneLoad();
  void destroyNow(GameObject* object);
  void unloadScene();
  void collectSubtree(GameObject* object, std::vector<GameObject*>& out) const;
  bool killTasks(const std::function<bool(const Task&)>& which);
  bool isRunning(Routine::Handle h) const;
  void logRoutineError(Component& owner, Routine::Handle h);

  std::unordered_map<const GameObject*, std::shared_ptr<GameObject>> owned_;
  std::unordered_map<std::uint64_t, GameObject*> byId_;
  std::vector<GameObject*> roots_;
  std::vector<std::string> buildList_;
  std::filesystem::path sceneFolder_;
  std::string sceneName_;
  std::optional<std::string> pendingLoad_;
  std::vector<std::shared_ptr<GameObject>> pendingObjectDestroys_;
  std::vector<std::shared_ptr<Component>> pendingComponentDestroys_;

  std::vector<Component*> ticks_[kTickLists];
  bool ticksDirty_[kTickLists] = {};
  std::vector<std::weak_ptr<Component>> pendingStarts_;
  std::vector<Task> tasks_;
  std::vector<Task> incoming_;  // made while tasks_ is being walked
  std::vector<size_t> readyScratch_;
  struct RunningRoutine {
    Routine::Handle handle;
    Component* owner;
  };
  std::vector<RunningRoutine> runningHandles_;  // routines inside resume() right now
  std::vector<Routine::Handle> doomed_;         // stopped while running; destroyed on return
  std::uint64_t taskSeq_ = 0;
  std::vector<WorldSystem*> systems_;

  double scaledDelta_ = 0, realDelta_ = 0, scaledTime_ = 0, realTime_ = 0;
  double fixedAccumulator_ = 0;
  float timeScale_ = 1;
  bool inFixedStep_ = false;
  long long frameCount_ = 0;
  bool quitRequested_ = false;
  std::uint64_t lastObjectId_ = 0;
  std::mt19937_64 random_;
  World* previous_ = nullptr;
};

/// Loads scenes by name or build index; the load happens when the frame ends.
class SceneManager {
 public:
  static void loadScene(const std::string& name) { World::current().requestLoad(name); }
  static void loadScene(int buildIndex) { World::current().requestLoad(buildIndex); }
  static const std::string& activeSceneName() { return World::current().sceneName(); }
  static int activeSceneBuildIndex() { return World::current().sceneBuildIndex(); }
};

/// The one seeded random source of the game.
class Random {
 public:
  /// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  /// Uniform float in [min, max].
  static float range(float min, float max);
  /// Uniform float in [0, 1].
  static float value();
};

/// Destroys at the end of the frame.
void destroy(GameObject* object);
void destroy(Component* component);

}  // namespace engine
