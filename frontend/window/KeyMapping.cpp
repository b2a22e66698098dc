/*
 * Translates SDL's scancodes, controller buttons and raw stick readings into the names and numbers
 * the input code works with, and holds the fixed texts of the controls lists. An empty string or
 * list means "not known" throughout, and callers test for it. kPadNames ties a button to its name
 * and its label, and the lookups in both directions read it. Nothing here changes after it is
 * built: the tables are constants or statics filled at first use.
 */
#include "frontend/window/KeyMapping.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

/// Readings inside this share of a stick's travel count as the stick at rest.
constexpr float kStickDeadZone = 0.2f;
// The same for a trigger, with less travel lost: raw readings up to 2621 of 32767 count as at
// rest.
constexpr float kTriggerDeadZone = 0.08f;

// Stretches what lies beyond the dead zone back over 0..1 and keeps the sign, so the value grows
// from 0 at the edge without a jump. With a zone of 0.2, a value of -0.6 gives (0.6 - 0.2) / 0.8 =
// 0.5, returned as -0.5.
float outsideDeadZone(float value, float deadZone) {
  const float size = std::fabs(value);
  if (size <= deadZone) return 0;
  return std::copysign(std::min((size - deadZone) / (1 - deadZone), 1.0f), value);
}

}  // namespace

// The ranges rely on SDL numbering letters and digits in a row: D is 3 past A, so it gives 'a' + 3
// = 'd'.
std::string engineKeyFor(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
  // SDL lists 1..9 and then 0, as the keys sit on the keyboard.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
  // Keypad digits get the names of the number row, so bindings cannot tell the two apart.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1)));
  switch (scancode) {
    // Zero follows 9 in SDL's order, where the sum above would give '1' + 9 = ':', so it has a
    // case of its own.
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
    case SDL_SCANCODE_LEFTBRACKET:
      return "[";
    case SDL_SCANCODE_RIGHTBRACKET:
      return "]";
    case SDL_SCANCODE_BACKSPACE:
      return "backspace";
    default:
      return {};
  }
}

// The d-pad gives the same names as the arrow keys. These are the keys of a button that was not
// rebound; plainKeysFor() adds the button's own pad key to them.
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

// Spelled as in kPadNames. The buttons left out, such as the shoulders and the d-pad, press just
// their engine key.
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

namespace {

// One controller button: the name bindings keep for it and the label the screens show.
struct PadName {
  SDL_GameControllerButton button;
  const char* name;
  const char* label;
};

// A button missing here has no name, so InputFeeder::handle() passes over its events. Names have
// to be unique, as padEntry() stops at the first match.
const PadName kPadNames[] = {
    {SDL_CONTROLLER_BUTTON_A, "pad a", "A"},
    {SDL_CONTROLLER_BUTTON_B, "pad b", "B"},
    {SDL_CONTROLLER_BUTTON_X, "pad x", "X"},
    {SDL_CONTROLLER_BUTTON_Y, "pad y", "Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "pad back", "Back"},
    {SDL_CONTROLLER_BUTTON_START, "pad start", "Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "pad ls", "left stick press"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "pad rs", "right stick press"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "pad lb", "LB"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "pad rb", "RB"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "pad up", "d-pad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pad down", "d-pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad left", "d-pad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad right", "d-pad right"},
};

// The pointer leads into the constant table, so it stays valid and is not to be freed; nullptr
// when no row has the name.
const PadName* padEntry(const std::string& name) {
  for (const PadName& pad : kPadNames)
    if (name == pad.name) return &pad;
  return nullptr;
}

}  // namespace

std::string padButtonName(SDL_GameControllerButton button) {
  for (const PadName& pad : kPadNames)
    if (pad.button == button) return pad.name;
  return {};
}

SDL_GameControllerButton padButtonNamed(const std::string& name) {
  const PadName* pad = padEntry(name);
  return pad ? pad->button : SDL_CONTROLLER_BUTTON_INVALID;
}

// The list is built at the first call by running engineKeyFor() over the whole range of scancodes,
// so a key added there is known here without a second table.
bool isKeyboardName(const std::string& name) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
      std::string key = engineKeyFor(static_cast<SDL_Scancode>(code));
      // Some names come up twice, such as "5" from the number row and the keypad, and are kept
      // once.
      if (!key.empty() && std::find(all.begin(), all.end(), key) == all.end())
        all.push_back(std::move(key));
    }
    return all;
  }();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// "w" gives {"w"}, "pad y" gives {"c", "pad y"}, and "pad lb" gives {"q"} because it has no pad
// key. An unknown name gives an empty list.
std::vector<std::string> plainKeysFor(const std::string& input) {
  if (isKeyboardName(input)) return {input};
  const SDL_GameControllerButton button = padButtonNamed(input);
  std::vector<std::string> keys;
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return keys;
  // The loop variable is a copy, as the elements of a braced list are const; the move takes from
  // that copy.
  for (std::string key : {engineKeyFor(button), padKeyFor(button)})
    if (!key.empty()) keys.push_back(std::move(key));
  return keys;
}

// Pad names have to be looked up first, or "pad lb" would come out as "Pad Lb" instead of "LB".
// The two special cases replace what the capitals below would make "Escape" and "Return".
std::string inputLabel(const std::string& input) {
  if (const PadName* pad = padEntry(input)) return pad->label;
  if (input == "escape") return "Esc";
  if (input == "return") return "Enter";
  if (input.empty()) return input;
  // "left shift" -> "Left Shift", "w" -> "W".
  std::string label = input;
  bool wordStart = true;
  for (char& c : label) {
    // Changes just the letters a to z, so "[" and digits pass through as they are.
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    wordStart = c == ' ';
  }
  return label;
}

// The clamp matters at one end: -32768 / 32767 is slightly below -1. A raw 16384 is about 0.5 of
// the travel and reads as (0.5 - 0.2) / 0.8 = 0.375.
float stickValue(int raw) {
  const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  return outsideDeadZone(value, kStickDeadZone);
}

// A negative reading is clamped to 0 and counts as at rest. A raw 17694 is about 0.54 of the
// travel and reads as (0.54 - 0.08) / 0.92 = 0.5.
float triggerValue(int raw) {
  const float value = std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
  return outsideDeadZone(value, kTriggerDeadZone);
}

// The columns are action, keyboard, mouse and controller, and an empty one means there is no such
// control. These are texts to show: editing a line does not change what a key does.
const std::vector<ControlBinding>& controlBindings() {
  static const std::vector<ControlBinding> bindings{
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

// The mouse column repeats the captions drawReplayBar() puts on its buttons, so a caption changed
// there has to be changed here too.
const std::vector<ControlBinding>& replayBindings() {
  static const std::vector<ControlBinding> bindings{
      {"Next camera (chase, trackside, free)", "C", "CHASE / TRACKSIDE / FREE", ""},
      {"Pause / play", "Space", "PAUSE / PLAY", ""},
      {"Slower / faster (0.25x to 4x)", "[ / ]", "SLOW / FAST", ""},
      {"Back / forward 10 s", "Left / Right", "-10s / +10s", ""},
      {"Free camera: fly", "W A S D, Up / Down, Q / E", "drag to turn", ""},
      {"Leave the replay for the menu", "Esc", "MENU", ""},
  };
  return bindings;
}

}  // namespace frontend
