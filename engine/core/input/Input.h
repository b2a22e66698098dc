#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace engine {

/// Keyboard, named axes and pointer state as the game reads it. A front end (window,
/// automation console) feeds it; the world's input system reads it once at the start of every
/// frame.
///
/// Key names: "a".."z", "0".."9", "space", "escape", "left shift", "right shift", "up",
/// "down", "left", "right", "return", "tab", "backspace"; a game controller's own buttons
/// as "pad a", "pad b", "pad x", "pad y", "pad back", "pad start".
/// Axes: "Horizontal" (left/right, a/d) and "Vertical" (down/up, s/w) move toward their
/// target by 3 per second, fall back to 0 at 3 per second and snap to 0 on reversal.
class Input {
 public:
  /// The key is held down.
  static bool getKey(const std::string& name);
  /// The key went down in this frame.
  static bool getKeyDown(const std::string& name);
  /// The key went up in this frame.
  static bool getKeyUp(const std::string& name);
  /// Smoothed axis value in [-1, 1].
  static float getAxis(const std::string& name);
  /// Unsmoothed axis value: -1, 0 or 1 (or the held value).
  static float getAxisRaw(const std::string& name);
  /// Pointer position in screen pixels, origin bottom-left.
  static Vector2 pointerPosition();
  static bool pointerHeld();
  static bool pointerPressed();
  static bool pointerReleased();

  // Feeding (front ends and the console).
  static void setKey(const std::string& name, bool down);
  /// Holds an axis at a value until releaseAxis.
  static void holdAxis(const std::string& name, float value);
  static void releaseAxis(const std::string& name);
  static void setPointer(Vector2 position, bool down);
  static bool isKnownKey(const std::string& name);
  static bool isKnownAxis(const std::string& name);

  /// Called by the input system at the start of each frame with its real time.
  static void beginFrame(float realSeconds);
  /// Forgets every key, axis and pointer state.
  static void reset();
};

}  // namespace engine
