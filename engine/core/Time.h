#pragma once

namespace engine {

/// Game time as components read it. Inside a fixed step deltaTime() is the fixed step.
class Time {
 public:
  /// Scaled time of this frame (or the fixed step inside one), seconds.
  static float deltaTime();
  /// Real time of this frame, seconds (capped at 1/3 s).
  static float unscaledDeltaTime();
  /// Scaled seconds since the start.
  static float time();
  /// Real seconds since the start.
  static float unscaledTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float timeScale();
  static void setTimeScale(float scale);
  /// Game time stands still while held, whatever the time scale, which keeps its value: no
  /// scaled time passes and no fixed step runs. A scene load lets go.
  static bool isHeld();
  static void setHeld(bool held);
  /// Length of one fixed step in scaled seconds (0.02).
  static float fixedDeltaTime();
  static long long frameCount();
};

}  // namespace engine
