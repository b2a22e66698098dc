#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace frontend {

/// Which vehicle the keys drive: a key belongs to one action in each, so R restarts a car
/// and picks the motorbike up.
enum class InputContext { kCar, kBike };

/// "car", "bike": the context's part of its store keys.
const char* contextName(InputContext context);
/// "Car", "Motorbike".
const char* contextLabel(InputContext context);

/// One thing the player can do with a key or a controller button, and what the game reads
/// for it.
struct InputAction {
  InputContext context;
  /// Its part of the store key ("throttle": "bind_car_throttle").
  const char* id;
  const char* label;
  /// The engine keys the game reads for it. A key or button bound to it presses the one of
  /// these it presses anyway, if any (W stays W); else the first (a throttle on I presses
  /// "up").
  std::vector<std::string> reads;
  /// Keys (engine key names) and controller buttons ("pad a") it has out of the box.
  std::vector<std::string> defaults;
  /// What works for it and no setting changes, as shown ("Esc", "left stick").
  const char* fixedKeys = "";
  const char* fixedPad = "";
  const char* mouse = "";
};

/// Every action of both vehicles, car first, in the order the screens list them.
const std::vector<InputAction>& inputActions();

/// The keys and controller buttons of every action, as the player set them: rebinding,
/// clearing and the defaults, the store's keys ("bind_<context>_<action>"), and what a key
/// or button presses in the engine's input. Out of the box every key and button presses
/// exactly what it pressed before bindings could change: the defaults are that mapping.
class InputBindings {
 public:
  /// Most keys and buttons one action holds.
  static constexpr std::size_t kMaxInputs = 4;

  InputBindings();

  /// The inputs bound to action `index` of inputActions(), keys first as bound.
  const std::vector<std::string>& inputsOf(std::size_t index) const { return bound_[index]; }
  /// "W, Up" and "d-pad up" as the screens show an action's keys and buttons, the fixed
  /// ones included; "-" for none.
  std::string keysText(std::size_t index) const;
  std::string padText(std::size_t index) const;

  /// What a bind did, for the screen to say.
  struct Outcome {
    bool changed = false;
    /// The action that lost the input to this one (-1: none).
    int tookFrom = -1;
    /// One line for the player ("Q moved from Lean left to Rear brake").
    std::string message;
  };
  /// Binds a key or button to the action. `replace`: it takes the place of the action's
  /// inputs of its kind (a key replaces the keys, a button the buttons); else it is added.
  /// An input another action of the same vehicle holds moves here: never held twice.
  /// Kept in the store at once.
  Outcome bind(std::size_t index, const std::string& input, bool replace);
  /// The action has no key and no button (the fixed ones stay).
  void clear(std::size_t index);
  /// Every action back to its defaults.
  void restoreDefaults();

  /// The input can be bound (a known key or button, not one the front end keeps).
  static bool bindable(const std::string& input);

  /// The engine keys the key or button (engine key name or "pad a") presses in `context`.
  std::vector<std::string> keysFor(InputContext context, const std::string& input) const;

  /// Reads the bindings from the store; a value that is not a list of inputs falls back to
  /// the action's defaults with a log line.
  void load();
  /// Goes up with every change, so a screen can tell its text is stale.
  int revision() const { return revision_; }

 private:
  void save(std::size_t index) const;
  std::vector<std::vector<std::string>> bound_;
  int revision_ = 0;
};

/// The store key of action `index` ("bind_car_throttle").
std::string bindingStoreKey(std::size_t index);
/// The store's text for a list of inputs ("w,up,pad up"; "" for none), and back: false for
/// a text that is not such a list (an unknown name, one used twice, too many, too long).
std::string bindingText(const std::vector<std::string>& inputs);
bool parseBindingText(const std::string& text, std::vector<std::string>& inputs);

}  // namespace frontend
