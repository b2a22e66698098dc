/*
 * Turns key, axis and pointer input fed at any moment into state that the game sees change once
 * per frame. The setters write the fed side of one shared state; beginFrame compares it with the
 * last frame's side to find presses and releases, copies it across, then moves the axes. Key and
 * pointer button queries read the frame's side, while a pointer position or a held axis shows at
 * once.
 */
#include "engine/core/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace engine {
namespace {

struct AxisState {
  float value = 0;
  // While set, both axis getters return this; value still follows the keys underneath.
  std::optional<float> held;
};

struct InputState {
  std::set<std::string> down;      // as fed
  std::set<std::string> held;      // as seen this frame
  std::set<std::string> pressed;   // went down this frame
  std::set<std::string> released;  // went up this frame
  std::map<std::string, AxisState> axes{{"Horizontal", {}}, {"Vertical", {}}};
  Vector2 pointer;
  bool pointerDown = false, pointerHeldNow = false, pointerPressedNow = false,
       pointerReleasedNow = false;
};

InputState& state() {
  static InputState s;
  return s;
}

const std::set<std::string>& knownKeys() {
  static const std::set<std::string> keys = [] {
    std::set<std::string> k{"space", "escape", "left shift", "right shift", "up", "down", "left",
                            "right", "return", "tab",        "backspace",   "[",  "]"};
    for (const char* pad : {"pad a", "pad b", "pad x", "pad y", "pad back", "pad start"})
      k.insert(pad);
    for (char c = 'a'; c <= 'z'; ++c) k.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) k.insert(std::string(1, c));
    return k;
  }();
  return keys;
}

// Opposite keys cancel to 0, and two keys for the same direction count once, so the result stays
// -1, 0 or 1.
float rawFromKeys(const std::string& axis) {
  const InputState& s = state();
  auto on = [&](const char* k) { return s.held.count(k) > 0; };
  float v = 0;
  if (axis == "Horizontal") {
    if (on("right") || on("d")) v += 1;
    if (on("left") || on("a")) v -= 1;
  } else if (axis == "Vertical") {
    if (on("up") || on("w")) v += 1;
    if (on("down") || on("s")) v -= 1;
  }
  return v;
}

}  // namespace

bool Input::getKey(const std::string& name) {
  return state().held.count(name) > 0;
}
bool Input::getKeyDown(const std::string& name) {
  return state().pressed.count(name) > 0;
}
bool Input::getKeyUp(const std::string& name) {
  return state().released.count(name) > 0;
}

float Input::getAxis(const std::string& name) {
  auto it = state().axes.find(name);
  if (it == state().axes.end()) return 0;
  if (it->second.held) return *it->second.held;
  return it->second.value;
}

float Input::getAxisRaw(const std::string& name) {
  auto it = state().axes.find(name);
  if (it == state().axes.end()) return 0;
  if (it->second.held) return *it->second.held;
  return rawFromKeys(name);
}

Vector2 Input::pointerPosition() {
  return state().pointer;
}
bool Input::pointerHeld() {
  return state().pointerHeldNow;
}
bool Input::pointerPressed() {
  return state().pointerPressedNow;
}
bool Input::pointerReleased() {
  return state().pointerReleasedNow;
}

// A key fed down and up again between two frames leaves no trace, as only the final set is
// compared.
void Input::setKey(const std::string& name, bool down) {
  if (down)
    state().down.insert(name);
  else
    state().down.erase(name);
}

void Input::holdAxis(const std::string& name, float value) {
  // An unlisted name becomes a new axis here, and isKnownAxis then accepts it.
  state().axes[name].held = std::clamp(value, -1.0f, 1.0f);
}

void Input::releaseAxis(const std::string& name) {
  auto it = state().axes.find(name);
  if (it != state().axes.end()) it->second.held.reset();
}

void Input::setPointer(Vector2 position, bool down) {
  state().pointer = position;
  state().pointerDown = down;
}

bool Input::isKnownKey(const std::string& name) {
  return knownKeys().count(name) > 0;
}
bool Input::isKnownAxis(const std::string& name) {
  return state().axes.count(name) > 0;
}

void Input::beginFrame(float realSeconds) {
  InputState& s = state();
  s.pressed.clear();
  s.released.clear();
  // Both comparisons need the last frame's held set, so it is overwritten only after them.
  for (const auto& k : s.down)
    if (!s.held.count(k)) s.pressed.insert(k);
  for (const auto& k : s.held)
    if (!s.down.count(k)) s.released.insert(k);
  s.held = s.down;
  s.pointerPressedNow = s.pointerDown && !s.pointerHeldNow;
  s.pointerReleasedNow = !s.pointerDown && s.pointerHeldNow;
  s.pointerHeldNow = s.pointerDown;

  const float rate = 3.0f * realSeconds;
  for (auto& [name, axis] : s.axes) {
    // Reads the held set just updated above, so a key moves its axis in the frame it goes down.
    float target = rawFromKeys(name);
    float v = axis.value;
    if (target != 0 && v != 0 && std::signbit(target) != std::signbit(v)) v = 0;  // reversal snaps
    if (target == 0) {
      // At 0.02 s the rate is 0.06: 0.5 falls to 0.44, while 0.05 lands on 0 instead of crossing
      // it.
      v = std::fabs(v) <= rate ? 0 : v - std::copysign(rate, v);
    } else {
      v = std::clamp(v + std::copysign(rate, target), -1.0f, 1.0f);
      if (std::fabs(v) > std::fabs(target)) v = target;
    }
    axis.value = v;
  }
}

void Input::reset() {
  // Keys fed down again afterwards count as newly pressed at the next beginFrame.
  state() = InputState{};
}

}  // namespace engine
