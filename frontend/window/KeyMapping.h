#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace frontend {

/// The engine key a keyboard key stands for, by its place on the keyboard (so WASD sits
/// under the left hand whatever the layout); empty for keys the game does not know.
std::string engineKeyFor(SDL_Scancode scancode);

/// The engine key a game controller button presses; empty for buttons with no game key.
std::string engineKeyFor(SDL_GameControllerButton button);

/// The key a game controller button presses as itself ("pad y", "pad back"), beside the
/// key it stands for, so the drive can tell the controller's own buttons from the keys
/// the motorbike shares with them; empty for other buttons.
std::string padKeyFor(SDL_GameControllerButton button);

/// A controller button's name as bindings keep it ("pad a", "pad lb", "pad up" for the
/// d-pad); empty for buttons the game does not use (the guide button, paddles, touchpad).
std::string padButtonName(SDL_GameControllerButton button);
/// The button with that name; SDL_CONTROLLER_BUTTON_INVALID for none.
SDL_GameControllerButton padButtonNamed(const std::string& name);
/// The name is a keyboard key the game knows (one engineKeyFor gives for some key).
bool isKeyboardName(const std::string& name);
/// The engine keys a key or a controller button (by the names above) presses when nothing
/// was rebound: the keyboard key itself; the button's key and its own pad key.
std::vector<std::string> plainKeysFor(const std::string& input);
/// A key or button as the screens show it ("W", "Right Shift", "D-pad up", "LB").
std::string inputLabel(const std::string& input);

/// A stick's raw reading (-32768..32767) as -1..1, with the dead zone round the centre
/// taken out so a resting stick reads exactly 0 and the rest of the travel is still 0..1.
float stickValue(int raw);
/// A trigger's raw reading (0..32767) as 0..1 with a small dead zone.
float triggerValue(int raw);

/// One line of the controls list the help screen shows beside the bindings: what no
/// setting changes (the mouse, the front end's own keys).
struct ControlBinding {
  /// What it does ("Throttle / front brake").
  std::string action;
  /// Keyboard keys, mouse and controller, as shown.
  std::string keyboard, mouse, controller;
};

/// The controls that are the same everywhere, in the order the help screen lists them.
const std::vector<ControlBinding>& controlBindings();
/// The keys and the bar's buttons of a replay playing, listed by the help screen meanwhile.
const std::vector<ControlBinding>& replayBindings();

}  // namespace frontend
