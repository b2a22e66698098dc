#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class FrameClock;

/// The world's resumable routines and delayed calls by name: who owns each, what it waits
/// for, and resuming what is due once per frame (in due order, ties in start order).
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
  /// Frees every waiting routine without resuming it (the world is going away).
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine at once up to its first wait, then keeps it until it ends.
  void start(Component& owner, Routine routine);
  /// Calls the owner's named operation after `delay` seconds of scaled time.
  void invoke(Component& owner, const std::string& operation, float delay);
  /// Stops the owner's routines; its delayed calls keep their schedule.
  void stopRoutines(const Component& owner);
  /// Drops the owner's delayed calls; its routines keep running.
  void cancelInvokes(const Component& owner);
  /// Drops the routines and delayed calls of all these owners, in one pass.
  void dropAll(const std::unordered_set<const Component*>& owners);
  /// The owners with a routine or delayed call waiting or running, sorted, each once: far
  /// fewer than the components of a scene being let go, so those are checked against it.
  std::vector<const Component*> busyOwners() const;
  bool isInvoking(const Component& owner) const;
  /// Routines and delayed calls waiting to run.
  size_t pendingCount() const;
  /// Resumes the routines and fires the delayed calls that are due now.
  void resumeDue();

 private:
  struct Task {
    /// Start number, for ties.
    std::uint64_t seq = 0;
    /// The owning component, gone once it is freed.
    std::weak_ptr<Component> owner;
    /// The same owner, to match tasks by owner without locking.
    const Component* ownerRaw = nullptr;
    /// A routine, or none for a delayed call.
    Routine::Handle handle;
    /// The operation of a delayed call.
    std::string operation;
    /// What it waits for.
    RoutineWait::Kind kind = RoutineWait::Kind::Frame;
    /// When a timed wait ends, s of the clock it counts.
    double due = 0;
    /// The condition a condition wait waits for.
    std::function<bool()> condition;
    /// Frame waits resume in a later frame than they were made.
    long long readyFrame = 0;
    /// Ended or stopped; removed after the walk.
    bool dead = false;
  };
  struct RunningRoutine {
    /// The routine inside resume().
    Routine::Handle handle;
    /// Its owner.
    const Component* owner;
  };

  void scheduleFromWait(Task& task);
  bool isDue(Task& task);
  /// Resumes one routine until its next wait; false when it is over (ended, failed, stopped).
  bool resume(Task& task, Component& owner);
  bool kill(const std::function<bool(const Task&)>& which);
  bool isRunning(Routine::Handle h) const;
  /// Forgets a routine stopped while it ran; true when it was one.
  bool takeDoomed(Routine::Handle h);
  static void logFailure(const Component& owner, Routine::Handle h);

  /// The world's clock the waits count by.
  const FrameClock& clock_;
  /// Waiting routines and delayed calls.
  std::vector<Task> tasks_;
  /// Made while tasks_ is being walked.
  std::vector<Task> incoming_;
  /// Indices of the tasks due this frame (kept to save allocations).
  std::vector<size_t> readyScratch_;
  /// Routines inside resume() right now.
  std::vector<RunningRoutine> running_;
  /// Stopped while running; destroyed once they suspend.
  std::vector<Routine::Handle> doomed_;
  /// Last start number handed out.
  std::uint64_t seq_ = 0;
};

}  // namespace engine
