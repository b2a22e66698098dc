/*
 * Holds the table of actions and, in bound_, the inputs the player has given each one, matched by
 * index. load starts from the defaults and lays the store's texts over them; bind and clear change
 * the lists, write them to the store at once and raise revision_. keysFor goes the other way at
 * play time, from a pressed key or button to the engine keys it stands for. The two vehicles are
 * kept apart throughout: one input may serve an action in each.
 */
#include "frontend/window/InputBindings.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/services/Store.h"
#include "frontend/window/KeyMapping.h"

namespace frontend {
namespace {

/// What the store holds for an action put back to its defaults: the defaults themselves
/// are not written, so a later version's defaults reach it.
const char* const kDefaultText = "default";
/// A longer store value is no list of inputs.
constexpr std::size_t kMaxTextLength = 160;

using Inputs = std::vector<std::string>;

bool contains(const Inputs& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Whatever is not a known controller button counts as a keyboard key, so names should have passed
// bindable first.
bool isPad(const std::string& input) {
  return padButtonNamed(input) != SDL_CONTROLLER_BUTTON_INVALID;
}

// Empty parts are skipped, so an action without fixed text leaves no stray separator: "", "W",
// "Up" with ", " gives "W, Up".
std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

/// The engine keys every action of the context reads.
Inputs readIn(InputContext context) {
  Inputs keys;
  for (const InputAction& action : inputActions())
    if (action.context == context)
      for (const std::string& key : action.reads)
        if (!contains(keys, key)) keys.push_back(key);
  return keys;
}

}  // namespace

// This word is part of the store keys; changing it would cut players off from their saved
// bindings.
const char* contextName(InputContext context) {
  return context == InputContext::kCar ? "car" : "bike";
}

const char* contextLabel(InputContext context) {
  return context == InputContext::kCar ? "Car" : "Motorbike";
}

// Built once, on the first call. A position in this list is the index used all through
// InputBindings, but the store goes by context and id, so entries can be reordered between builds
// while a changed id loses its saved binding.
const std::vector<InputAction>& inputActions() {
  using C = InputContext;
  // Each default is the key or button that drove the action before bindings could change,
  // so with nothing rebound every key presses what it always did (the feeder's test checks
  // it key by key). The controller's X picks the motorbike up and, through the same key,
  // has always restarted a car too.
  static const std::vector<InputAction> actions = [] {
    // Both vehicles drive on the same keys and buttons, and pause alike.
    auto driving = [](C c, const char* brake) {
      // The order within reads matters: keysFor presses the first one for an input that matches
      // none of them, so "up" stands before "w".
      return std::vector<InputAction>{
          {c,
           "throttle",
           "Throttle",
           {"up", "w"},
           {"up", "w", "pad up"},
           "",
           "left stick, RT",
           "on-screen pedals"},
          {c,
           "brake",
           brake,
           {"down", "s"},
           {"down", "s", "pad down"},
           "",
           "left stick, LT",
           "on-screen pedals"},
          {c,
           "left",
           "Steer left",
           {"left", "a"},
           {"left", "a", "pad left"},
           "",
           "left stick",
           "on-screen arrows"},
          {c,
           "right",
           "Steer right",
           {"right", "d"},
           {"right", "d", "pad right"},
           "",
           "left stick",
           "on-screen arrows"},
      };
    };
    auto pause = [](C c) {
      // Esc is read but is not among the defaults, since bindable refuses it; it is shown as a
      // fixed key instead. Any other key bound here presses "escape", the first of reads.
      return InputAction{c,     "pause", "Pause / resume", {"escape", "p"},
                         {"p"}, "Esc",   "Start",          "pause button"};
    };
    std::vector<InputAction> all = driving(C::kCar, "Brake / reverse");
    all.insert(
        all.end(),
        {
            {C::kCar, "handbrake", "Handbrake, start a simple car", {"space"}, {"space", "pad a"}},
            pause(C::kCar),
            {C::kCar,
             "restart",
             "Restart the level, same car",
             {"r", "pad back"},
             {"r", "pad back", "pad x"}},
            {C::kCar,
             "reset",
             "Car back on the road (+2 s)",
             {"return", "pad y"},
             {"return", "pad y"}},
        });
    const std::vector<InputAction> bike = driving(C::kBike, "Front brake");
    all.insert(all.end(), bike.begin(), bike.end());
    all.insert(all.end(),
               {
                   {C::kBike, "power", "Full power", {"2"}, {"2", "pad rs"}},
                   {C::kBike, "lean_forward", "Lean forward", {"f"}, {"f"}, "", "right stick up"},
                   {C::kBike, "lean_back", "Lean back", {"v"}, {"v"}, "", "right stick down"},
                   {C::kBike, "lean_left", "Lean left", {"q"}, {"q", "pad lb"}},
                   {C::kBike, "lean_right", "Lean right", {"e"}, {"e", "pad rb"}},
                   {C::kBike, "rear_brake", "Rear brake", {"x"}, {"x", "pad b"}},
                   {C::kBike, "assist", "Stability assist on / off", {"z"}, {"z", "pad ls"}},
                   {C::kBike, "reverse", "Reverse at a standstill", {"c"}, {"c", "pad y"}},
                   {C::kBike, "pick_up", "Pick the bike up", {"r"}, {"r", "pad x"}},
                   {C::kBike,
                    "to_start",
                    "Held with Pick up: back to the start",
                    {"right shift"},
                    {"right shift", "pad back"}},
                   pause(C::kBike),
               });
    return all;
  }();
  return actions;
}

std::string bindingStoreKey(std::size_t index) {
  const InputAction& action = inputActions()[index];
  return std::string("bind_") + contextName(action.context) + "_" + action.id;
}

// An empty list gives an empty text, which differs from kDefaultText, so an action cleared on
// purpose stays cleared after a load.
std::string bindingText(const std::vector<std::string>& inputs) {
  return joined(inputs, ",");
}

// One bad piece rejects the whole text and leaves inputs empty. Pieces are not trimmed, so a space
// after a comma becomes part of the name.
bool parseBindingText(const std::string& text, std::vector<std::string>& inputs) {
  inputs.clear();
  if (text.size() > kMaxTextLength) return false;
  if (text.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For "w,up" the first comma is at 1 and gives "w"; start becomes 2, no comma is found, and
    // the oversized length makes substr run to the end, giving "up".
    const std::string input = text.substr(start, comma - start);
    // The size is tested before the push, so four inputs pass and a fifth fails.
    if (!InputBindings::bindable(input) || contains(inputs, input) ||
        inputs.size() == InputBindings::kMaxInputs) {
      inputs.clear();
      return false;
    }
    inputs.push_back(input);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Gives bound_ the length and order of inputActions(), which every index here relies on. The store
// is not read until load is called.
InputBindings::InputBindings() {
  for (const InputAction& action : inputActions()) bound_.push_back(action.defaults);
}

bool InputBindings::bindable(const std::string& input) {
  // Esc and Start are the way back out of every screen, the capture of a new key included.
  if (input == "escape" || input == "pad start") return false;
  return isKeyboardName(input) || isPad(input);
}

// The fixed keys come first here, while padText puts the fixed controls last. Neither checks the
// index.
std::string InputBindings::keysText(std::size_t index) const {
  std::vector<std::string> parts{inputActions()[index].fixedKeys};
  for (const std::string& input : bound_[index])
    if (!isPad(input)) parts.push_back(inputLabel(input));
  const std::string text = joined(parts, ", ");
  return text.empty() ? "-" : text;
}

std::string InputBindings::padText(std::size_t index) const {
  std::vector<std::string> parts;
  for (const std::string& input : bound_[index])
    if (isPad(input)) parts.push_back(inputLabel(input));
  parts.push_back(inputActions()[index].fixedPad);
  const std::string text = joined(parts, ", ");
  return text.empty() ? "-" : text;
}

// Takes the input from the vehicle's other actions, drops this action's inputs of the same kind if
// replacing, makes room, then adds it. A bad index or an input that cannot be bound returns an
// Outcome with changed false and no message.
InputBindings::Outcome InputBindings::bind(std::size_t index, const std::string& input,
                                           bool replace) {
  Outcome outcome;
  if (index >= bound_.size() || !bindable(input)) return outcome;
  const InputAction& action = inputActions()[index];
  Inputs& mine = bound_[index];
  for (std::size_t other = 0; other < bound_.size(); ++other) {
    if (other == index || inputActions()[other].context != action.context) continue;
    Inputs& theirs = bound_[other];
    if (!contains(theirs, input)) continue;
    theirs.erase(std::find(theirs.begin(), theirs.end(), input));
    // The losing action is saved here; revision_ is raised once at the end, as a set tookFrom
    // always counts as a change.
    save(other);
    outcome.tookFrom = static_cast<int>(other);
    outcome.message =
        inputLabel(input) + " moved from " + inputActions()[other].label + " to " + action.label +
        (theirs.empty()
             ? " (" + std::string(inputActions()[other].label) + " has no key or button now)"
             : "");
  }
  // Kept for comparison: replacing the only key "w" with "w" removes it and adds it back, which
  // ends as no change and writes nothing.
  const Inputs before = mine;
  if (replace) {
    const bool pad = isPad(input);
    // Replacing with "i" in "up", "w", "pad up" leaves "pad up"; the push and the partition below
    // then make it "i", "pad up".
    mine.erase(std::remove_if(mine.begin(), mine.end(),
                              [&](const std::string& held) { return isPad(held) == pad; }),
               mine.end());
  }
  if (!contains(mine, input)) {
    // A full list makes room by letting go of its last input of the same kind.
    if (mine.size() == kMaxInputs) {
      auto last = std::find_if(mine.rbegin(), mine.rend(), [&](const std::string& held) {
        return isPad(held) == isPad(input);
      });
      // base() of a reverse iterator points one past the element found, hence the prev. Adding "k"
      // to "up", "w", "i", "pad up" passes over the button and erases "i". With nothing of the
      // same kind, the last input goes.
      mine.erase(last == mine.rend() ? std::prev(mine.end()) : std::prev(last.base()));
    }
    mine.push_back(input);
  }
  // Keys first, then buttons, each in the order bound: the screens list them so.
  std::stable_partition(mine.begin(), mine.end(), [](const std::string& i) { return !isPad(i); });
  outcome.changed = mine != before || outcome.tookFrom >= 0;
  if (outcome.changed) {
    save(index);
    ++revision_;
  }
  return outcome;
}

// An action that is already empty returns early, without a store write or a new revision.
void InputBindings::clear(std::size_t index) {
  if (index >= bound_.size() || bound_[index].empty()) return;
  bound_[index].clear();
  save(index);
  ++revision_;
}

void InputBindings::restoreDefaults() {
  for (std::size_t index = 0; index < bound_.size(); ++index) {
    bound_[index] = inputActions()[index].defaults;
    const std::string key = bindingStoreKey(index);
    // An action with no key in the store already loads as its defaults, so nothing is written for
    // it.
    if (engine::Store::has(key) && engine::Store::getString(key) != kDefaultText)
      engine::Store::setString(key, kDefaultText);
  }
  ++revision_;
}

void InputBindings::save(std::size_t index) const {
  const std::string key = bindingStoreKey(index), text = bindingText(bound_[index]);
  // The has test makes sure a key not yet in the store is written even when the text is empty; an
  // unchanged text is not written again.
  if (!engine::Store::has(key) || engine::Store::getString(key) != text)
    engine::Store::setString(key, text);
}

void InputBindings::load() {
  for (std::size_t index = 0; index < bound_.size(); ++index) {
    const InputAction& action = inputActions()[index];
    // Set first, so that a missing key, the default marker and an unreadable text all end with the
    // defaults.
    bound_[index] = action.defaults;
    const std::string key = bindingStoreKey(index);
    if (!engine::Store::has(key)) continue;
    const std::string text = engine::Store::getString(key);
    if (text == kDefaultText) continue;
    Inputs inputs;
    if (!parseBindingText(text, inputs)) {
      engine::Log::info("input settings: " + key + " holds \"" + text.substr(0, kMaxTextLength) +
                        "\", not a list of keys and buttons; its defaults stand");
      continue;
    }
    // A hand-edited store may give one input to two actions: the first keeps it.
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
      if (inputActions()[earlier].context != action.context) continue;
      // Only the local inputs are edited, so the list being walked stays intact. The shortened
      // list is not written back to the store.
      for (const std::string& taken : bound_[earlier]) {
        if (!contains(inputs, taken)) continue;
        inputs.erase(std::find(inputs.begin(), inputs.end(), taken));
        engine::Log::info("input settings: " + key + " gives up " + taken + ", already bound to " +
                          bindingStoreKey(earlier));
      }
    }
    std::stable_partition(inputs.begin(), inputs.end(),
                          [](const std::string& i) { return !isPad(i); });
    bound_[index] = inputs;
  }
  ++revision_;
}

// With "k" bound to the car's brake and "k" as its only plain key, the first loop finds neither
// "down" nor "s" and adds "down"; the last loop adds "k" too, as no car action reads it.
std::vector<std::string> InputBindings::keysFor(InputContext context,
                                                const std::string& input) const {
  const Inputs plain = plainKeysFor(input);
  // Neither input can be bound, yet Pause reads "escape", so without this return the last loop
  // would drop that key and Esc would do nothing.
  if (input == "escape" || input == "pad start") return plain;
  Inputs keys;
  auto add = [&](const std::string& key) {
    if (!contains(keys, key)) keys.push_back(key);
  };
  for (std::size_t index = 0; index < bound_.size(); ++index) {
    const InputAction& action = inputActions()[index];
    if (action.context != context || !contains(bound_[index], input)) continue;
    bool own = false;
    for (const std::string& key : plain)
      if (contains(action.reads, key)) {
        add(key);
        own = true;
      }
    // front() needs a non-empty reads, so each action in the table must name at least one engine
    // key.
    if (!own) add(action.reads.front());
  }
  // What no action of this vehicle reads goes through as it always did: the menus and the
  // other vehicle may still want it.
  const Inputs read = readIn(context);
  // A plain key that the vehicle does read is dropped unless a binding added it: "w" taken off the
  // throttle and bound to nothing no longer drives the car.
  for (const std::string& key : plain)
    if (!contains(read, key)) add(key);
  return keys;
}

}  // namespace frontend
