#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Visual.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Component;
class Lifecycle;
class RoutineScheduler;
class TypeInfo;
struct SceneData;
class SceneSource;

/// A pass that only scene objects and the scene loader can make: with it they reach the
/// world's lifecycle bookkeeping (World::lifecycle), which game code has no business calling.
class LifecycleKey {
  LifecycleKey() = default;
  friend class Component;
  friend class GameObject;
  friend class SceneBuilder;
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
  /// Moves a root object to the end of the scene order, where the UI draws it over every
  /// other root and presses reach it first (an overlay that must stay on top). Objects
  /// that are not roots stay where they are.
  void bringRootToFront(GameObject* object);
  /// A copy of the object and its children, named with "(Clone)", placed at the root.
  GameObject* instantiate(GameObject& original, Transform* parent = nullptr);
  GameObject* findObjectById(std::uint64_t id) const;

  /// Every object in scene order (depth-first over the roots), active or not; with
  /// `activeOnly`, only those active in the hierarchy: an inactive object's whole subtree is
  /// passed over unwalked (the gameplay scene's 66 levels not being driven are most of it).
  void forEachObject(const std::function<bool(GameObject&)>& visit, bool activeOnly = false) const;
  /// How many walks over the scene have begun (forEachObject and the finds built on it):
  /// a running drive should need none, since a level scene has some 19,000 objects.
  std::uint64_t sceneWalks() const { return sceneWalks_; }
  /// First component of the type in scene order, on any object, enabled or not.
  Component* findComponent(const TypeInfo& type, bool activeOnly = false) const;
  std::vector<Component*> findComponents(const TypeInfo& type, bool activeOnly = false) const;
  GameObject* findObject(const std::string& name, bool activeOnly = true) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  /// The earliest of the objects in scene order, or nullptr when none is in the scene.
  GameObject* firstInSceneOrder(const std::vector<GameObject*>& objects) const;
  /// An object's place in scene order: the indices from its root down, which compare as
  /// the objects come in a walk over the scene. Empty when it is not in the scene.
  std::vector<size_t> placeInScene(const GameObject& object) const;

  // ---- short lists instead of whole-scene searches ----
  /// A component searched for every frame (the main camera) lists itself under its type
  /// while it runs, from its onEnable to its onDisable, so the search reads a short list.
  void listRunning(const TypeInfo& type, Component& c);
  void unlistRunning(const TypeInfo& type, Component& c);
  /// The running components listed under the type, in the order they began running.
  const std::vector<Component*>& runningListed(const TypeInfo& type) const;
  /// Bumped whenever a component is listed or unlisted, under any type.
  unsigned long long listingChanges() const { return listingChanges_; }
  /// The scene's objects with the tag, in no particular order, active or not.
  const std::vector<GameObject*>& objectsTagged(const std::string& tag) const;

  // ---- scenes ----
  /// Names of the scenes in build order (index 0 is the first screen).
  void setBuildList(std::vector<std::string> names) { scenes_.setBuildList(std::move(names)); }
  const std::vector<std::string>& buildList() const { return scenes_.buildList(); }
  void setSceneFolder(std::filesystem::path folder) { scenes_.setFolder(std::move(folder)); }
  const std::filesystem::path& sceneFolder() const { return scenes_.folder(); }
  /// A scene name is a plain file name inside the scene folder, never a path.
  static bool isPlainSceneName(const std::string& name) {
    return SceneDirectory::isPlainName(name);
  }
  /// Requests a load that replaces the scene when the frame ends.
  void requestLoad(const std::string& name) { scenes_.request(name); }
  void requestLoad(int buildIndex) { scenes_.request(buildIndex); }
  /// Builds the scene now and requests it to replace the current one when the frame ends,
  /// as requestLoad() does; false with the reason, and nothing requested, when it cannot be
  /// built. For callers that must answer at once whether a load will work (the console).
  bool requestCheckedLoad(const std::string& name, std::string* why);
  /// Whether the scene is replaced when this frame ends.
  bool sceneLoadPending() const { return scenes_.hasRequest(); }
  /// Loads a scene file now (outside a frame), replacing the current scene.
  /// False with a reason on a missing or malformed file; the current scene then stays.
  bool loadSceneNow(const std::string& nameOrIndex, std::string* why);
  /// Same, from an already parsed scene document; `name` names it in messages and as the
  /// active scene.
  bool loadSceneFromJson(const nlohmann::json& document, const std::string& name, std::string* why);
  /// Same, from a scene file read once and built again for each load.
  bool loadSceneFromSource(SceneSource& source, const std::string& name, std::string* why);
  const std::string& sceneName() const { return scenes_.active(); }
  int sceneBuildIndex() const { return scenes_.buildIndexOf(scenes_.active()); }

  // ---- the frame ----
  /// Runs one frame of `realSeconds` real time (capped at 1/3 s).
  void runFrame(double realSeconds);
  /// While set, each frame runs for the length this returns (handed the real length)
  /// instead of the real length: a replay plays its recorded frames at their lengths
  /// whatever the window's rate. It runs before anything of the frame.
  void setFrameLengths(std::function<double(double)> source) { frameLengths_ = std::move(source); }
  /// Runs `task` once the frame under way has ended, outside every walk of the frame (or
  /// after the next frame when called between frames): work that loads scenes or runs
  /// frames of its own, asked for from inside a frame.
  void afterFrame(std::function<void()> task) { afterFrame_.push_back(std::move(task)); }
  float timeScale() const { return clock_.timeScale(); }
  void setTimeScale(float s) { clock_.setTimeScale(s); }
  /// Game time held still, the time scale kept (a paused drive); a scene load lets go.
  bool timeHeld() const { return clock_.held(); }
  void setTimeHeld(bool held) { clock_.setHeld(held); }
  /// Scaled time not yet spent on fixed steps, s (FrameClock::fixedBudget()).
  double fixedBudget() const { return clock_.fixedBudget(); }
  void setFixedBudget(double budget) { clock_.setFixedBudget(budget); }
  float deltaTime() const { return clock_.deltaTime(); }
  float unscaledDeltaTime() const { return static_cast<float>(clock_.realDelta()); }
  double scaledTime() const { return clock_.scaledTime(); }
  double realTime() const { return clock_.realTime(); }
  long long frameCount() const { return clock_.frameCount(); }
  long long fixedStepCount() const { return clock_.fixedStepCount(); }
  static constexpr float kFixedStep = FrameClock::kFixedStep;
  /// Whether anything shows this world's scene: a window draws it, a device plays its
  /// sounds, a console may read any object of it. On unless a headless run that only wants
  /// the outcome turns it off; work done only to be seen or heard (the wheels' models, the
  /// engine's pitch and skid) is then skipped, and nothing the game decides depends on it.
  bool watched() const { return watched_; }
  void setWatched(bool on) { watched_ = on; }
  /// Whether something draws the scene every frame (a window). Off headless, where a console
  /// may still read any object: what is placed only to be drawn waits until it is asked for.
  bool drawn() const { return watched_ && drawn_; }
  void setDrawn(bool on) { drawn_ = on; }
  /// The running components that place what is drawn list themselves here, from their
  /// onEnable to their onDisable.
  void listVisual(Visual& v);
  void unlistVisual(Visual& v);
  /// Places everything that waits to be drawn, as the last frame would have placed it had a
  /// window drawn it: called before a screenshot and before the console reads an object.
  void bringVisualsUpToDate();
  /// Set when the game asked to end (Application quit).
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  /// Joins a system to the frame, after those already joined (the input system is first).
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

  /// The lifecycle bookkeeping, for scene objects and the scene loader only.
  Lifecycle& lifecycle(LifecycleKey) { return *lifecycle_; }

 private:
  mutable std::uint64_t sceneWalks_ = 0;
  friend class Lifecycle;

  void applyDestructions();
  void applySceneLoad();
  void installScene(const std::string& name, SceneData& data);
  void dropPrepared();
  void unloadScene();
  void destroyNow(GameObject* object);
  /// Takes the object out of owned_ (the last object moves into its slot) and hands it over.
  std::shared_ptr<GameObject> release(GameObject& object);
  /// Moves an object of the scene from one tag's list to another's.
  void retag(GameObject& object, const std::string& from, const std::string& to);

  FrameClock clock_;
  SceneDirectory scenes_;
  // A scene built ahead by requestCheckedLoad, installed when the frame ends if its request
  // still stands.
  std::unique_ptr<SceneData> prepared_;
  std::string preparedName_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<Lifecycle> lifecycle_;
  /// Reads the devices at the start of each frame; always the first system.
  std::unique_ptr<WorldSystem> input_;
  std::vector<WorldSystem*> systems_;
  std::function<double(double)> frameLengths_;
  std::vector<std::function<void()>> afterFrame_;

  /// The objects the world keeps, in the order it took them; each knows its slot, so one is
  /// found and let go without a hash table that every object of a level scene would fill.
  std::vector<std::shared_ptr<GameObject>> owned_;
  std::unordered_map<std::uint64_t, GameObject*> byId_;
  std::vector<GameObject*> roots_;
  std::unordered_map<const TypeInfo*, std::vector<Component*>> runningListed_;
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
  std::vector<std::shared_ptr<GameObject>> pendingObjectDestroys_;
  std::vector<std::shared_ptr<Component>> pendingComponentDestroys_;

  bool quitRequested_ = false;
  bool watched_ = true;
  bool drawn_ = true;
  std::vector<Visual*> visuals_;
  unsigned long long listingChanges_ = 0;
  std::uint64_t lastObjectId_ = 0;
  std::mt19937_64 random_;
  World* previous_ = nullptr;
};

/// Destroys at the end of the frame.
void destroy(GameObject* object);
void destroy(Component* component);

}  // namespace engine
