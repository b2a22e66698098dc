#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "frontend/window/InputBindings.h"

namespace frontend {

/// The window's size in its own units against the engine's logical screen: the UI is laid
/// out 720 units on the window's shorter side, as long on the other as the window's shape
/// makes it, from the bottom-left.
struct ScreenMapping {
  int windowWidth = 1280, windowHeight = 720;

  /// The logical screen for this window (engine::Screen::logicalSizeFor).
  int logicalWidth() const;
  int logicalHeight() const;
  /// A window point (from the top-left, window units) in logical units from the bottom-left.
  engine::Vector2 toLogical(float x, float y) const;
};

/// Feeds keyboard, mouse and game controller events into engine::Input, so the game reads
/// them exactly as it reads the console's keys and on-screen presses. A key held through
/// several devices (the Up key and the d-pad) stays down until all of them let go. A key or
/// button pressed and let go between two frames is let go only at the next frame, so the
/// game sees every tap. Keys and buttons press what the player's bindings give them in the
/// vehicle being driven; a key keeps what it pressed until it is let go, so a rebinding
/// or a scene change while it is held leaves nothing stuck down.
class InputFeeder {
 public:
  /// The bindings keys and buttons go through (not owned; nullptr: the defaults).
  void setBindings(const InputBindings* bindings);
  /// The vehicle being driven now.
  void setContext(InputContext context) { context_ = context; }
  InputContext context() const { return context_; }

  InputFeeder();
  /// Starts a new frame's events: the releases held back from the last batch go out.
  void beginBatch();
  /// One event from the window. Returns true when the event was input it used.
  bool handle(const SDL_Event& event);
  /// Where the window's units sit against the logical screen.
  void setScreen(const ScreenMapping& screen) { screen_ = screen; }
  const ScreenMapping& screen() const { return screen_; }
  /// While another layer (the settings screen) holds the mouse, presses stay off the game;
  /// a press already under way is let go.
  void setPointerBlocked(bool blocked);
  /// Lets go of everything this feeder holds (the window lost focus).
  void releaseAll();

  /// Game controllers open now.
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  struct Controller {
    SDL_GameController* handle = nullptr;
    float leftX = 0, leftY = 0, rightY = 0, leftTrigger = 0, rightTrigger = 0;
  };
  // "key:<name>" for a keyboard key, "pad:<id>:<button>" for a button, "pad:<id>" for
  // what a pad's sticks press.
  using Source = std::string;

  void press(const Source& source, const std::string& key);
  void release(const Source& source, const std::string& key);
  void apply(const std::string& key);
  /// A key or button went down: it presses `keys` until let go.
  void pressInput(const Source& source, const std::vector<std::string>& keys);
  void releaseInput(const Source& source);
  void updateAxes();
  void setPadKey(const Source& source, const std::string& key, bool down);
  void openController(int deviceIndex);
  void closeController(SDL_JoystickID id);

  ScreenMapping screen_;
  const InputBindings* bindings_;
  InputContext context_ = InputContext::kCar;
  /// What each key or button held down pressed when it went down.
  std::map<Source, std::vector<std::string>> pressedBy_;
  std::map<std::string, std::set<Source>> holders_;
  /// Keys that went down in this batch, and releases kept for the next batch.
  std::set<std::string> pressedThisBatch_;
  std::vector<std::pair<Source, std::string>> heldBackReleases_;

  engine::Vector2 pointer_;
  bool mouseDown_ = false, pointerDown_ = false, pointerPressedThisBatch_ = false;
  bool pointerReleaseHeldBack_ = false, pointerBlocked_ = false;

  std::map<SDL_JoystickID, Controller> controllers_;
  std::set<std::string> heldAxes_;
};

}  // namespace frontend
