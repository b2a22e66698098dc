#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, ScaledSeconds, RealSeconds, Condition };
  Kind kind = Kind::None;
  double seconds = 0;  // length of a timed wait
  std::function<bool()> condition;
};

/// A resumable routine written as a C++20 coroutine. It is owned by the component that
/// starts it and resumed by the engine each frame after the per-frame updates.
///
///   Routine Menu::Onload() {
///     co_await waitSeconds(0.001f);
///     SceneManager::loadScene("Stunt_GamePlay");
///   }
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits for the next frame.
inline detail::WaitAwaiter nextFrame() {
  return {{RoutineWait::Kind::Frame, 0, {}}};
}
/// Waits this many seconds of scaled time (stands still while the time scale is 0).
inline detail::WaitAwaiter waitSeconds(float seconds) {
  return {{RoutineWait::Kind::ScaledSeconds, seconds, {}}};
}
/// Waits this many seconds of real time.
inline detail::WaitAwaiter waitRealSeconds(float seconds) {
  return {{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
/// Waits until the condition holds (checked once per frame).
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Condition, 0, std::move(condition)}};
}
/// Waits until an asynchronous operation (anything with isDone()) is done.
template <class Operation>
detail::WaitAwaiter waitFor(std::shared_ptr<Operation> operation) {
  return waitUntil([operation] { return operation->isDone(); });
}

}  // namespace engine
