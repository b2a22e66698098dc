#pragma once

#include <cstddef>
#include <string>

#include "frontend/window/InputBindings.h"
#include "frontend/window/StoredSettings.h"

struct ImVec4;

namespace frontend {

/// The front end's settings (F2, or Esc): volume, drawing quality, the window, and the
/// controls. Volume and quality go to the store as they change, and the sound and the
/// drawing read them from there on the next frame; window changes are handed back to be
/// applied at once. The controls list every action of the car and the motorbike with its
/// keys and buttons: SET or ADD waits for the next key or button pressed (Esc or Start
/// cancels), CLEAR takes them all away, and the bindings go to the store and reach the
/// game's input on the next frame.
class SettingsScreen {
 public:
  bool isOpen() const { return open_; }
  void setOpen(bool open) {
    open_ = open;
    if (!open) cancelCapture();
  }
  void toggle() { open_ = !open_; }
  /// The bindings the controls change (not owned; nothing is listed without them).
  void setBindings(InputBindings* bindings) { bindings_ = bindings; }

  /// Waiting for the key or button to bind: the window hands the next press here instead of
  /// to the game.
  bool capturing() const { return capturing_; }
  /// Starts waiting for a key or button for action `index`: `replace` takes the place of
  /// the action's inputs of that kind, else it is added.
  void startCapture(std::size_t index, bool replace);
  /// The key or button pressed while waiting (a name of KeyMapping's, or a label for one the
  /// game cannot use); Esc and Start cancel.
  void takeCapture(const std::string& input, const std::string& label);
  void cancelCapture();
  /// The last thing the controls said ("Q moved from Lean left to Rear brake").
  const std::string& message() const { return message_; }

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
  void drawGeneral(float scale, const ImVec4& gold, WindowChoice& window, Result& result);
  void drawControls(float scale, const ImVec4& gold);
  bool open_ = false;
  enum class Page { kGeneral, kControls };
  Page page_ = Page::kGeneral;
  InputBindings* bindings_ = nullptr;
  InputContext shownContext_ = InputContext::kCar;
  bool capturing_ = false, replace_ = true;
  std::size_t captureIndex_ = 0;
  std::string message_;
};

}  // namespace frontend
