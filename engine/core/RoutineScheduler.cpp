/*
 * Keeps a component's coroutines and delayed calls as tasks and runs the due ones when resumeDue()
 * is called. start() runs a routine's first leg on the spot, while invoke() only queues a call;
 * both put new tasks in incoming_, which joins tasks_ at the next resumeDue(). After a leg, the
 * wait that the routine left in its promise becomes the task's next due time. Stopping goes
 * through kill(), which frees a suspended coroutine at once but lists a running one in doomed_, to
 * be destroyed by whoever resumed it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto* list : {&tasks_, &incoming_})
    for (Task& t : *list)
      if (t.handle) t.handle.destroy();
}

// Takes the frame out of the Routine, so every early exit here has to destroy it. The coroutine is
// created suspended, so with an inactive owner none of its body has run.
void RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
    Log::error("routine not started: '" + owner.gameObject().name() + "' is inactive");
    h.destroy();
    return;
  }
  Task t;
  t.seq = ++seq_;
  t.owner = owner.weak_from_this();
  t.ownerRaw = &owner;
  t.handle = h;
  // running_ works as a stack: a routine may start another during its own leg, and the inner one
  // is popped first.
  running_.push_back({h, &owner});
  h.resume();
  running_.pop_back();
  // Asked before the test below rather than inside it, so a routine that was stopped and then
  // finished still leaves doomed_. A handle left there could match a later coroutine placed at the
  // same address.
  bool killed = takeDoomed(h);
  if (h.done() || killed || owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
    if (h.promise().error) logFailure(owner, h);
    h.destroy();
    return;
  }
  scheduleFromWait(t);
  incoming_.push_back(std::move(t));
}

// Needs a stored exception, since rethrowing a null exception_ptr is undefined; both callers check
// first.
void RoutineScheduler::logFailure(const Component& owner, Routine::Handle h) {
  std::string who = owner.type().name() + " routine on '" + owner.gameObject().name() + "'";
  try {
    std::rethrow_exception(h.promise().error);
  } catch (const std::exception& e) {
    Log::error(who + ": " + e.what());
  } catch (...) {
    Log::error(who + " failed");
  }
}

void RoutineScheduler::scheduleFromWait(Task& t) {
  RoutineWait& w = t.handle.promise().wait;
  t.kind = w.kind;
  // A wait made in frame 100 is ready in frame 101 at the earliest, even waitSeconds(0).
  t.readyFrame = clock_.frameCount() + 1;
  t.condition = nullptr;  // drop the previous wait's condition and what it captured
  switch (w.kind) {
    case RoutineWait::Kind::ScaledSeconds:
      t.due = clock_.scaledTime() + w.seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      t.due = clock_.realTime() + w.seconds;
      break;
    case RoutineWait::Kind::Condition:
      t.condition = std::move(w.condition);
      // Minus infinity sorts frame and condition waits ahead of timed ones in resumeDue().
      t.due = -std::numeric_limits<double>::infinity();
      break;
    default:
      t.kind = RoutineWait::Kind::Frame;
      t.due = -std::numeric_limits<double>::infinity();
      break;
  }
  // Cleared so that a later suspension which sets no wait counts as a frame wait instead of
  // repeating this one.
  w = RoutineWait{};
}

void RoutineScheduler::invoke(Component& owner, const std::string& operation, float delay) {
  Task t;
  t.seq = ++seq_;
  t.owner = owner.weak_from_this();
  t.ownerRaw = &owner;
  t.operation = operation;
  t.kind = RoutineWait::Kind::ScaledSeconds;
  // A negative delay counts as 0. At scaled time 10, a delay of 0.5 gives 10.5.
  t.due = clock_.scaledTime() + std::max(0.0f, delay);
  t.readyFrame = clock_.frameCount() + 1;
  incoming_.push_back(std::move(t));
}

void RoutineScheduler::stopRoutines(const Component& owner) {
  const Component* raw = &owner;
  kill([raw](const Task& t) { return t.ownerRaw == raw && t.handle; });
}

void RoutineScheduler::cancelInvokes(const Component& owner) {
  const Component* raw = &owner;
  kill([raw](const Task& t) { return t.ownerRaw == raw && !t.handle; });
}

void RoutineScheduler::dropAll(const std::unordered_set<const Component*>& owners) {
  if (owners.empty()) return;
  kill([&owners](const Task& t) { return owners.count(t.ownerRaw) > 0; });
}

std::vector<const Component*> RoutineScheduler::busyOwners() const {
  std::vector<const Component*> out;
  for (const Task& t : tasks_)
    if (!t.dead) out.push_back(t.ownerRaw);
  for (const Task& t : incoming_)
    if (!t.dead) out.push_back(t.ownerRaw);
  for (const RunningRoutine& r : running_) out.push_back(r.owner);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool RoutineScheduler::isInvoking(const Component& owner) const {
  auto pending = [&](const Task& t) { return !t.dead && !t.handle && t.ownerRaw == &owner; };
  return std::any_of(tasks_.begin(), tasks_.end(), pending) ||
         std::any_of(incoming_.begin(), incoming_.end(), pending);
}

bool RoutineScheduler::isRunning(Routine::Handle h) const {
  return std::any_of(running_.begin(), running_.end(),
                     [h](const RunningRoutine& r) { return r.handle == h; });
}

bool RoutineScheduler::takeDoomed(Routine::Handle h) {
  auto it = std::find(doomed_.begin(), doomed_.end(), h);
  if (it == doomed_.end()) return false;
  doomed_.erase(it);
  return true;
}

size_t RoutineScheduler::pendingCount() const {
  auto live = [](const Task& t) { return !t.dead; };
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), live) +
                             std::count_if(incoming_.begin(), incoming_.end(), live));
}

// Marks matching tasks dead without erasing them, because resumeDue() may be walking tasks_ by
// index. Clearing the handle keeps the destructor from destroying the frame twice.
bool RoutineScheduler::kill(const std::function<bool(const Task&)>& which) {
  bool any = false;
  auto killOne = [&](Task& t) {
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
  for (Task& t : tasks_) killOne(t);
  for (Task& t : incoming_) killOne(t);
  // A routine still running its first leg has no task yet: doom it by its owner, so it is
  // destroyed as soon as it suspends.
  for (const RunningRoutine& r : running_) {
    // The probe carries just owner and handle, enough for the predicates that match by owner. A
    // resumed routine was already doomed through its task above, hence the duplicate check.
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

bool RoutineScheduler::isDue(Task& t) {
  if (t.dead || clock_.frameCount() < t.readyFrame) return false;
  switch (t.kind) {
    case RoutineWait::Kind::ScaledSeconds:
      return clock_.scaledTime() >= t.due;
    case RoutineWait::Kind::RealSeconds:
      return clock_.realTime() >= t.due;
    case RoutineWait::Kind::Condition:
      try {
        return t.condition();
      } catch (const std::exception& e) {
        Log::error(std::string("routine wait condition failed: ") + e.what());
        // Counts as due, so the routine goes on instead of waiting on a condition that throws.
        return true;
      }
    default:
      return true;
  }
}

bool RoutineScheduler::resume(Task& t, Component& owner) {
  Routine::Handle h = t.handle;
  running_.push_back({h, &owner});
  h.resume();
  running_.pop_back();
  if (takeDoomed(h)) {
    h.destroy();
    return false;
  }
  if (h.done()) {
    if (h.promise().error) logFailure(owner, h);
    h.destroy();
    return false;
  }
  return true;
}

// Picks the due tasks first and runs them afterwards, so a condition is tested before any routine
// resumes in this pass.
void RoutineScheduler::resumeDue() {
  for (Task& t : incoming_) tasks_.push_back(std::move(t));
  incoming_.clear();
  readyScratch_.clear();
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (isDue(tasks_[i])) readyScratch_.push_back(i);
  std::stable_sort(readyScratch_.begin(), readyScratch_.end(), [this](size_t a, size_t b) {
    const Task& x = tasks_[a];
    const Task& y = tasks_[b];
    if (x.due != y.due) return x.due < y.due;
    return x.seq < y.seq;
  });
  // tasks_ does not grow while this runs (new tasks go to incoming_), so indices hold.
  for (size_t index : readyScratch_) {
    Task& t = tasks_[index];
    // An earlier task in this walk may have stopped this one.
    if (t.dead) continue;
    // The lock keeps the component alive through the call, even if the call drops other references
    // to it.
    std::shared_ptr<Component> owner = t.owner.lock();
    if (!owner || owner->isDestroyed()) {
      kill([&t](const Task& x) { return &x == &t; });
      continue;
    }
    if (!t.handle) {
      // Marked before the call, so isInvoking() no longer counts it and the operation can queue
      // itself again as a new task.
      t.dead = true;
      const TypeInfo::Operation* op = owner->type().operation(t.operation);
      if (!op) {
        Log::error("no operation named '" + t.operation + "' on " + owner->type().name());
        continue;
      }
      // With no argument passed, an operation that takes an integer receives 0.
      World::guarded(*owner, t.operation.c_str(), [&] { (*op)(*owner, std::nullopt); });
      continue;
    }
    // Copied because kill() clears t.handle when the routine is stopped during its leg; the
    // comparison below tells that case from a normal end.
    Routine::Handle h = t.handle;
    if (resume(t, *owner)) {
      scheduleFromWait(t);
    } else if (t.handle == h) {
      // Ended by itself (a routine stopped while running was already marked dead).
      t.handle = {};
      t.dead = true;
    }
  }
  std::erase_if(tasks_, [](const Task& t) { return t.dead; });
}

}  // namespace engine
