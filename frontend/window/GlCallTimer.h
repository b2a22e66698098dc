#pragma once

#include <chrono>
#include <type_traits>
#include <vector>

// Splits a frame's time between our code and the OpenGL driver's by timing every call into
// OpenGL. Both loaders the front end draws through keep their entry points in writable
// function pointers (libepoxy's for our renderers, ImGui's own for its back end), so each
// pointer is swapped for a wrapper that reads the clock around the real call. What runs
// outside those calls (walking the scene, culling, grouping, merging meshes, filling
// instance data, ImGui's layout) is ours; what runs inside (state changes, uploads, draws,
// the finish that rasterizes) is the driver's.
namespace frontend {

/// Time spent inside OpenGL on this thread since the last reset.
struct GlCallTotals {
  /// Wall seconds between entering and leaving the calls.
  double seconds = 0;
  long long calls = 0;
};

/// Starts timing: the entry points are wrapped (again, after any loader rewrote them).
void startTimingGlCalls();
/// Puts the real entry points back.
void stopTimingGlCalls();
GlCallTotals glCallTotals();
void resetGlCallTotals();

namespace gl_timing {

using Clock = std::chrono::steady_clock;

/// The running totals, shared by every wrapper. The monotonic clock costs some 20 ns a read
/// through the vDSO; a thread CPU clock costs a system call (0.4 us here) and would itself
/// be a good part of what is measured.
inline GlCallTotals totals;
/// How to put each wrapped pointer back.
inline std::vector<void (*)()> restorers;

/// One loader's entry point `Fn`, told apart by `Tag`.
template <typename Fn, typename Tag>
struct Hook;

template <typename R, typename... A, typename Tag>
struct Hook<R (*)(A...), Tag> {
  using Fn = R (*)(A...);
  static inline Fn* slot = nullptr;
  static inline Fn real = nullptr;

  static R call(A... args) {
    const Clock::time_point start = Clock::now();
    // A loader that resolves its entry point on first use (libepoxy's stubs on GLX) looks
    // for itself in the pointer, and calls on through the pointer once it has written the
    // real function there: it gets its own pointer back for the call, or it would call this
    // wrapper again for ever. Whatever the pointer holds afterwards is wrapped again.
    *slot = real;
    struct Leave {
      Clock::time_point start;
      ~Leave() {
        totals.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++totals.calls;
        wrap();
      }
    } leave{start};
    return real(args...);
  }
  static void wrap() {
    if (*slot == &call) return;
    real = *slot;
    *slot = &call;
  }
  static void restore() {
    if (slot && *slot == &call) *slot = real;
  }
  static void install(Fn* at) {
    if (!slot) restorers.push_back(&restore);
    slot = at;
    if (*slot) wrap();
  }
};

}  // namespace gl_timing

/// Wraps the function pointer `pointer` (an lvalue) of a loader's table.
#define SKYWAY_TIME_GL_POINTER(pointer)                                                    \
  do {                                                                                     \
    struct Tag {};                                                                         \
    ::frontend::gl_timing::Hook<std::remove_reference_t<decltype(pointer)>, Tag>::install( \
        &(pointer));                                                                       \
  } while (false)

}  // namespace frontend
