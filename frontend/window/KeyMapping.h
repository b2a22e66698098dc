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

/// A stick's raw reading (-32768..32767) as -1..1, with the dead zone round the centre
/// taken out so a resting stick reads exactly 0 and the rest of the travel is still 0..1.
float stickValue(int raw);
/// A trigger's raw reading (0..32767) as 0..1 with a small dead zone.
float triggerValue(int raw);

/// One line of the controls list the help and settings screens show.
struct ControlBinding {
  /// What it does ("Throttle / front brake").
  std::string action;
  /// Keyboard keys, mouse and controller, as shown.
  std::string keyboard, mouse, controller;
};

/// Every control the player has, in the order the help screen lists them.
const std::vector<ControlBinding>& controlBindings();

}  // namespace frontend
