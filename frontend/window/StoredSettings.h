#pragma once

namespace frontend {

/// How the window should be: full screen or a size, and waiting for the display.
struct WindowChoice {
  bool fullscreen = false;
  bool vsync = true;
  /// Window size in pixels when not full screen.
  int width = 1280, height = 720;
  bool operator==(const WindowChoice&) const = default;
};

/// The front end's settings in the store, read back checked: a value out of range (a hand
/// edited or damaged store) reads as the nearest sane one, a key never written as its
/// default.
class StoredSettings {
 public:
  /// Master volume 0..1.
  static float volume();
  static void setVolume(float volume);
  /// Drawing quality 0 (low) .. 2 (high).
  static int quality();
  static void setQuality(int quality);
  /// Whether a drive shows the ghost of the player's best run of its level.
  static bool ghostsShown();
  static void setGhostsShown(bool shown);
  static WindowChoice window();
  static void setWindow(const WindowChoice& window);
  /// Keeps only what the player changed from `before` to `after`: what this one run was
  /// started with (a --width, a --fullscreen) stays out of the store.
  static void keepChanges(const WindowChoice& before, const WindowChoice& after);
  /// Keeps only the window's size (a window the player dragged to a new size).
  static void setWindowSize(int width, int height);

  /// Window sizes allowed, pixels.
  static constexpr int kMinWidth = 640, kMinHeight = 360, kMaxSize = 8192;
};

}  // namespace frontend
