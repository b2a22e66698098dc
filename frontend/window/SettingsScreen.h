#pragma once

#include "frontend/window/StoredSettings.h"

struct ImVec4;

namespace frontend {

/// The front end's settings (F2, or Esc): volume, drawing quality, the window, and the
/// controls. Volume and quality go to the store as they change, and the sound and the
/// drawing read them from there on the next frame; window changes are handed back to be
/// applied at once.
class SettingsScreen {
 public:
  bool isOpen() const { return open_; }
  void setOpen(bool open) { open_ = open; }
  void toggle() { open_ = !open_; }

  /// What the player asked for on this frame's screen.
  struct Result {
    /// The window choice changed (already stored).
    bool windowChanged = false;
    /// The player asked for the help screen.
    bool showHelp = false;
  };
  /// Draws the screen when open; `window` is the window as it is now, and on a change the
  /// window as the player wants it.
  Result draw(float scale, WindowChoice& window);

 private:
  /// The advertising consent and its withdrawal, with a confirmation.
  static void drawPrivacy(float scale, const ImVec4& gold);
  bool open_ = false;
};

}  // namespace frontend
