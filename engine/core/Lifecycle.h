#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;
class World;

/// The bookkeeping of a world's objects and components: membership (ids, the scene roots),
/// the awake / enable / start / disable / destroy hooks in the order the engine promises,
/// and the lists of running components each ticking hook walks. Scene objects and the scene
/// loader reach it through World::lifecycle, which asks for a key only they can make; game
/// code goes through GameObject, Component and World instead.
class Lifecycle {
 public:
  /// The ticking hooks, in the order a frame runs them.
  enum TickList { kInputList, kFixedList, kUpdateList, kLateList, kGuiList, kTickLists };

  Lifecycle(World& world, RoutineScheduler& routines) : world_(world), routines_(routines) {}
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  // ---- what scene objects and the scene loader report ----
  std::uint64_t nextObjectId();
  /// The world keeps the object (built but not yet in the hierarchy's lifecycle).
  void adoptObject(std::shared_ptr<GameObject> object);
  /// A kept object's tag changes: the world's tag lists follow.
  void objectRetagged(GameObject& object, const std::string& from, const std::string& to);
  void addRoot(GameObject* object);
  void removeRoot(GameObject* object);
  /// A component was attached to a live object: it wakes (and runs) at once if active.
  void componentAdded(Component& c);
  void componentEnabledChanged(Component& c);
  void objectActivationChanged(GameObject& object, bool wasActiveInHierarchy);
  /// Starts the lifecycle of freshly built objects: awake for all, then enable.
  void bringToLife(const std::vector<GameObject*>& objects);

  // ---- what the world's frame drives ----
  /// Start for every component that began running since the last call.
  void runPendingStarts();
  /// Calls the list's hook on each component running when the walk began.
  void runTicks(TickList list);
  /// Stops the components of a subtree, drops their routines and delayed calls in one pass,
  /// and calls their destroy hooks; the objects themselves are the world's to remove.
  void retire(const std::vector<GameObject*>& subtree);
  /// The same for one component removed from its object.
  void retire(Component& c);

  /// The object and its descendants, depth first in scene order (no recursion, so a deep
  /// hierarchy costs no stack).
  static std::vector<GameObject*> subtreeOf(GameObject& root);

 private:
  void wake(Component& c);
  void startRunning(Component& c);
  void stopRunning(Component& c);
  void addTick(Component& c, int list);
  void removeTick(Component& c, int list);
  void compactTicks();

  /// The world whose objects these are.
  World& world_;
  /// Stopped for deactivated and destroyed components.
  RoutineScheduler& routines_;
  /// Running components with each ticking hook, in the order they began running.
  std::vector<Component*> ticks_[kTickLists];
  /// A list lost entries during the walk and is compacted after it.
  bool ticksDirty_[kTickLists] = {};
  /// Began running and not yet started.
  std::vector<std::weak_ptr<Component>> pendingStarts_;
};

}  // namespace engine
