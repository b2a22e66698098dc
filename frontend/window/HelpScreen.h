#pragma once

namespace frontend {

class InputBindings;

/// The controls, listed for keyboard, mouse and game controller, over the game (F1 or the
/// "?" button in the corner): every action of the car and the motorbike with the keys and
/// buttons the player bound, then the controls no setting changes.
class HelpScreen {
 public:
  bool isOpen() const { return open_; }
  void setOpen(bool open) { open_ = open; }
  void toggle() { open_ = !open_; }

  /// Draws the "?" corner button and, when open, the controls panel. `scale` is window
  /// pixels per logical unit; `controllers` the game controllers plugged in.
  void draw(float scale, int controllers, const InputBindings& bindings);

 private:
  bool open_ = false;
};

}  // namespace frontend
