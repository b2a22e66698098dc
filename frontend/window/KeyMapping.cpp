#include "frontend/window/KeyMapping.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

/// Readings inside this share of a stick's travel count as the stick at rest.
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerDeadZone = 0.08f;

float outsideDeadZone(float value, float deadZone) {
  const float size = std::fabs(value);
  if (size <= deadZone) return 0;
  return std::copysign(std::min((size - deadZone) / (1 - deadZone), 1.0f), value);
}

}  // namespace

std::string engineKeyFor(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
  // SDL lists 1..9 and then 0, as the keys sit on the keyboard.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1)));
  switch (scancode) {
    case SDL_SCANCODE_0:
    case SDL_SCANCODE_KP_0:
      return "0";
    case SDL_SCANCODE_SPACE:
      return "space";
    case SDL_SCANCODE_ESCAPE:
      return "escape";
    case SDL_SCANCODE_LSHIFT:
      return "left shift";
    case SDL_SCANCODE_RSHIFT:
      return "right shift";
    case SDL_SCANCODE_UP:
      return "up";
    case SDL_SCANCODE_DOWN:
      return "down";
    case SDL_SCANCODE_LEFT:
      return "left";
    case SDL_SCANCODE_RIGHT:
      return "right";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return "return";
    case SDL_SCANCODE_TAB:
      return "tab";
    case SDL_SCANCODE_BACKSPACE:
      return "backspace";
    default:
      return {};
  }
}

std::string engineKeyFor(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "right";
    case SDL_CONTROLLER_BUTTON_A:
      return "space";  // the car's handbrake, the simple car's start
    case SDL_CONTROLLER_BUTTON_B:
      return "x";  // the motorbike's rear brake
    case SDL_CONTROLLER_BUTTON_X:
      return "r";  // pick the motorbike up
    case SDL_CONTROLLER_BUTTON_Y:
      return "c";  // the motorbike's reverse
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "q";  // lean left
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "e";  // lean right
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return "z";  // stability assist on or off
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return "2";  // full power
    case SDL_CONTROLLER_BUTTON_BACK:
      return "right shift";  // restart the motorbike
    case SDL_CONTROLLER_BUTTON_START:
      return "escape";
    default:
      return {};
  }
}

std::string padKeyFor(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "pad a";
    case SDL_CONTROLLER_BUTTON_B:
      return "pad b";
    case SDL_CONTROLLER_BUTTON_X:
      return "pad x";
    case SDL_CONTROLLER_BUTTON_Y:
      return "pad y";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "pad back";
    case SDL_CONTROLLER_BUTTON_START:
      return "pad start";
    default:
      return {};
  }
}

float stickValue(int raw) {
  const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  return outsideDeadZone(value, kStickDeadZone);
}

float triggerValue(int raw) {
  const float value = std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
  return outsideDeadZone(value, kTriggerDeadZone);
}

const std::vector<ControlBinding>& controlBindings() {
  static const std::vector<ControlBinding> bindings{
      {"Throttle / brake", "Up, Down or W, S", "on-screen pedals", "left stick, RT / LT"},
      {"Steer", "Left, Right or A, D", "on-screen arrows", "left stick, d-pad"},
      {"Handbrake (car), start a simple car", "Space", "", "A"},
      {"Pause / resume a drive or a ride", "Esc or P", "pause / back button", "Start"},
      {"Restart the level at once, same car", "R", "", "Back"},
      {"Car back on the road (+2 s)", "Enter", "", "Y"},
      {"Full power (bike)", "2", "", "right stick press"},
      {"Lean forward / back (bike)", "F, V", "", "right stick up / down"},
      {"Lean left / right (bike)", "Q, E", "", "LB, RB"},
      {"Rear brake (bike)", "X", "", "B"},
      {"Stability assist on / off (bike)", "Z", "", "left stick press"},
      {"Reverse at a standstill (bike)", "C", "", "Y"},
      {"Pick the bike up", "R", "", "X"},
      {"Bike back to its start", "Right Shift + R", "", "Back + X"},
      {"Press a button on screen", "", "left button", ""},
      {"Settings (outside a drive or ride), close a screen", "Esc", "", "Start"},
      {"Help", "F1", "? button", ""},
      {"Settings", "F2", "", ""},
      {"Full screen on / off", "F11 or Alt+Enter", "", ""},
      {"Frame rate on / off", "F3", "", ""},
      {"Screenshot (to the pictures folder)", "F12", "", ""},
  };
  return bindings;
}

}  // namespace frontend
