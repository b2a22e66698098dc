/*
 * Checks how keys and pad buttons are bound to the actions of the car and the motorbike, from the
 * binding table through the store to the input the game reads. An InputBindings object says which
 * engine keys an input presses in a context; the feeder holds a pointer to it and turns SDL events
 * into those presses, which become readable after the frame has begun. Some tests ask the bindings
 * directly, others send events through the feeder and read engine::Input. Two rules run through
 * them all: one input serves at most one action of a vehicle, and the two vehicles do not disturb
 * each other. Store, log and input state are shared by the process, so the fixture resets them
 * around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/services/Store.h"
#include "frontend/window/InputBindings.h"
#include "frontend/window/InputFeeder.h"
#include "frontend/window/KeyMapping.h"
#include "packages/vehicles/DrivingButtons.h"
#include "packages/vehicles/PlayerInput.h"
#include "support/ProcessState.h"

namespace frontend {
namespace {

using Keys = std::set<std::string>;
constexpr InputContext kCar = InputContext::kCar, kBike = InputContext::kBike;

// Looks an action up by vehicle and id together, since both vehicles have ids such as "throttle".
// An unknown id marks the test as failed but does not stop it: the caller goes on with index 0, so
// later failures may only be echoes of this one.
std::size_t actionIndex(InputContext context, const std::string& id) {
  const std::vector<InputAction>& actions = inputActions();
  for (std::size_t index = 0; index < actions.size(); ++index)
    if (actions[index].context == context && id == actions[index].id) return index;
  ADD_FAILURE() << "no action " << id;
  return 0;
}

// As a set, so tests compare which keys are pressed and not the order they are listed in.
Keys keysFor(const InputBindings& bindings, InputContext context, const std::string& input) {
  const std::vector<std::string> keys = bindings.keysFor(context, input);
  return Keys(keys.begin(), keys.end());
}

// Names the key by scancode, its place on the keyboard, which is also what engineKeyFor is asked
// with.
SDL_Event keyEvent(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event padEvent(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  // The same pad id for press and release, so that both belong to one pad.
  e.cbutton.which = 1;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

/// Every engine key anything can press, to read back which ones are down.
std::vector<std::string> everyEngineKey() {
  // A set, because several keys and buttons can share one engine key.
  std::set<std::string> keys;
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
    keys.insert(engineKeyFor(static_cast<SDL_Scancode>(code)));
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    keys.insert(engineKeyFor(static_cast<SDL_GameControllerButton>(b)));
    keys.insert(padKeyFor(static_cast<SDL_GameControllerButton>(b)));
  }
  // Codes without an engine key give an empty name, which is no key to ask for.
  keys.erase("");
  return {keys.begin(), keys.end()};
}

// Gives each test fresh bindings and a fresh feeder. The feeder does not use the bindings until a
// test calls setBindings.
class InputBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  /// One frame's events through the feeder, then the frame's input read; the keys down.
  Keys frame(const std::vector<SDL_Event>& events) {
    // The order matters: the batch is opened, the events go in, and beginFrame then makes them
    // readable through getKey.
    feeder.beginBatch();
    for (const SDL_Event& e : events) feeder.handle(e);
    engine::Input::beginFrame(1.0f / 60);
    Keys down;
    // Asks for every key and not just the expected ones, so a key pressed by mistake fails the
    // comparison too.
    for (const std::string& key : everyEngineKey())
      if (engine::Input::getKey(key)) down.insert(key);
    return down;
  }

  // Declared before the feeder, so it is destroyed after the feeder that may point at it.
  InputBindings bindings;
  InputFeeder feeder;
};

// With nothing rebound, every key and every controller button presses exactly the engine
// keys it pressed before bindings existed (the key itself; the button's key and its own
// pad key), in both vehicles, through the whole input path.
TEST_F(InputBindingsTest, TheDefaultsPressWhatEveryKeyAndButtonAlwaysPressed) {
  feeder.setBindings(&bindings);
  for (InputContext context : {kCar, kBike}) {
    feeder.setContext(context);
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
      const auto scancode = static_cast<SDL_Scancode>(code);
      const std::string before = engineKeyFor(scancode);
      if (before.empty()) continue;
      EXPECT_EQ(frame({keyEvent(scancode, true)}), Keys{before})
          << contextName(context) << " " << SDL_GetScancodeName(scancode);
      // The release leaves nothing down, so the next key is judged alone.
      EXPECT_EQ(frame({keyEvent(scancode, false)}), Keys{});
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      const auto button = static_cast<SDL_GameControllerButton>(b);
      Keys before{engineKeyFor(button), padKeyFor(button)};
      // A button may have just one of the two names; the missing one is empty and presses nothing.
      before.erase("");
      if (before.empty()) continue;
      EXPECT_EQ(frame({padEvent(button, true)}), before) << contextName(context) << " button " << b;
      EXPECT_EQ(frame({padEvent(button, false)}), Keys{});
    }
  }
}

// Guards the action table itself. Two actions with one store key would overwrite each other's
// saved bindings, and defaults that did not survive being written and parsed could not be restored
// from text.
TEST(InputActions, EveryActionHasAStoreKeyOfItsOwnAndReadsKnownKeys) {
  std::set<std::string> keys;
  for (std::size_t index = 0; index < inputActions().size(); ++index) {
    const InputAction& action = inputActions()[index];
    // insert reports false in second when the key was already there.
    EXPECT_TRUE(keys.insert(bindingStoreKey(index)).second) << bindingStoreKey(index);
    ASSERT_FALSE(action.reads.empty()) << action.id;
    for (const std::string& key : action.reads) EXPECT_TRUE(engine::Input::isKnownKey(key)) << key;
    std::vector<std::string> parsed;
    EXPECT_TRUE(parseBindingText(bindingText(action.defaults), parsed)) << action.id;
    EXPECT_EQ(parsed, action.defaults);
  }
  // Spelled out because players' saved bindings are found under these names; a changed name would
  // lose them.
  EXPECT_TRUE(keys.count("bind_car_throttle"));
  EXPECT_TRUE(keys.count("bind_bike_rear_brake"));
}

// One change to the bindings. kSet replaces the inputs of the same kind, kAdd keeps them. kClear
// needs no input, and kRestore uses neither action nor input.
struct Step {
  enum Kind { kSet, kAdd, kClear, kRestore } kind;
  InputContext context;
  const char* action;
  const char* input = "";
};

// The inputs of an action after all steps. The order counts: keys come first, then pad buttons.
struct Expect {
  InputContext context;
  const char* action;
  std::vector<std::string> inputs;
};

// The engine keys one input presses in one vehicle after all steps, compared without order.
struct Presses {
  InputContext context;
  const char* input;
  Keys keys;
};

// A key keeps pressing its own name wherever no action of the vehicle reads that name (I
// on the car's throttle presses "up" and "i"): nothing of the car's reads "i", and the
// menus get their keys as ever.
struct RebindCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Expect> bound;
  std::vector<Presses> presses;
  /// Words the last step's message holds ("" for no message).
  const char* message = "";
};

TEST_F(InputBindingsTest, RebindingClearingAndTheDefaults) {
  // Each case reads as steps, then bound inputs, then presses. In the first, "i" replaces "up" and
  // "w" on the car's throttle while "pad up" stays. Pressing W then gives nothing, because the
  // throttle still reads "w" but W is no longer bound to it. The motorbike is untouched. In the
  // full list case the throttle has room for three keys: up, w, i becomes up, w, k when "k" is
  // added.
  const RebindCase cases[] = {
      {"a new throttle key replaces the keys, keeps the button",
       {{Step::kSet, kCar, "throttle", "i"}},
       {{kCar, "throttle", {"i", "pad up"}}, {kBike, "throttle", {"up", "w", "pad up"}}},
       {{kCar, "i", {"up", "i"}},
        {kCar, "w", {}},
        {kCar, "up", {}},
        {kBike, "w", {"w"}},
        {kBike, "i", {"i"}}}},
      {"an added key sits beside the others",
       {{Step::kAdd, kCar, "throttle", "i"}},
       {{kCar, "throttle", {"up", "w", "i", "pad up"}}},
       {{kCar, "i", {"up", "i"}}, {kCar, "w", {"w"}}}},
      {"a key another action holds moves, with a message",
       {{Step::kSet, kCar, "brake", "w"}},
       {{kCar, "throttle", {"up", "pad up"}}, {kCar, "brake", {"w", "pad down"}}},
       {{kCar, "w", {"down"}}, {kCar, "s", {}}},
       "W moved from Throttle to Brake / reverse"},
      {"a key moves; the action it left keeps its button",
       {{Step::kSet, kBike, "rear_brake", "z"}},
       {{kBike, "assist", {"pad ls"}}, {kBike, "rear_brake", {"z", "pad b"}}},
       {{kBike, "z", {"x"}}, {kBike, "x", {}}}},
      {"a button another action holds moves too",
       {{Step::kSet, kBike, "reverse", "pad b"}},
       {{kBike, "rear_brake", {"x"}}, {kBike, "reverse", {"c", "pad b"}}},
       {{kBike, "pad b", {"c", "pad b"}}, {kBike, "pad y", {"pad y"}}},
       "B moved from Rear brake to Reverse at a standstill"},
      {"the other vehicle's key is no conflict",
       {{Step::kSet, kCar, "handbrake", "x"}},
       {{kCar, "handbrake", {"x", "pad a"}}, {kBike, "rear_brake", {"x", "pad b"}}},
       {{kCar, "x", {"space", "x"}}, {kBike, "x", {"x"}}, {kCar, "space", {}}}},
      {"a new button replaces the buttons, keeps the keys",
       {{Step::kSet, kCar, "reset", "pad b"}},
       {{kCar, "reset", {"return", "pad b"}}},
       {{kCar, "pad b", {"return", "x", "pad b"}},
        {kCar, "pad y", {"c"}},
        {kCar, "return", {"return"}}}},
      {"a cleared action presses nothing; what it read stays unread",
       {{Step::kClear, kCar, "restart"}},
       {{kCar, "restart", {}}},
       {{kCar, "r", {}},
        {kCar, "pad back", {"right shift"}},
        {kCar, "pad x", {"pad x"}},
        {kBike, "r", {"r"}}}},
      {"a full list lets its last input go",
       {{Step::kAdd, kCar, "throttle", "i"}, {Step::kAdd, kCar, "throttle", "k"}},
       {{kCar, "throttle", {"up", "w", "k", "pad up"}}},
       {{kCar, "k", {"up", "k"}}, {kCar, "i", {"i"}}, {kCar, "pad up", {"up"}}}},
      {"Esc and Start stay the way back out",
       {{Step::kSet, kCar, "pause", "escape"}, {Step::kSet, kCar, "throttle", "pad start"}},
       {{kCar, "pause", {"p"}}, {kCar, "throttle", {"up", "w", "pad up"}}},
       {{kCar, "escape", {"escape"}}, {kCar, "pad start", {"escape", "pad start"}}}},
      {"unknown names bind nothing",
       {{Step::kSet, kCar, "throttle", "f13"}, {Step::kAdd, kCar, "brake", ""}},
       {{kCar, "throttle", {"up", "w", "pad up"}}, {kCar, "brake", {"down", "s", "pad down"}}},
       {}},
      {"the defaults come back whole",
       {{Step::kSet, kCar, "brake", "w"},
        {Step::kClear, kBike, "pick_up"},
        {Step::kSet, kBike, "power", "pad a"},
        {Step::kRestore, kCar, ""}},
       {{kCar, "throttle", {"up", "w", "pad up"}},
        {kCar, "brake", {"down", "s", "pad down"}},
        {kBike, "pick_up", {"r", "pad x"}},
        {kBike, "power", {"2", "pad rs"}}},
       {{kCar, "w", {"w"}}, {kBike, "pad a", {"space", "pad a"}}}},
  };
  for (const RebindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Binding writes to the store, so each case starts from an empty one and its own bindings.
    test::resetProcessState();
    InputBindings fresh;
    std::string message;
    for (const Step& step : c.steps) {
      // Restoring concerns all actions and its step names none; looking up the empty id would fail
      // the test, so an unused 0 stands in.
      const std::size_t index =
          step.kind == Step::kRestore ? 0 : actionIndex(step.context, step.action);
      // Cleared before each step, so what is compared below is the message of the last one.
      message.clear();
      switch (step.kind) {
        case Step::kSet:
        case Step::kAdd:
          // The last argument chooses between replacing and adding.
          message = fresh.bind(index, step.input, step.kind == Step::kSet).message;
          break;
        case Step::kClear:
          fresh.clear(index);
          break;
        case Step::kRestore:
          fresh.restoreDefaults();
          break;
      }
    }
    for (const Expect& e : c.bound)
      EXPECT_EQ(fresh.inputsOf(actionIndex(e.context, e.action)), e.inputs) << e.action;
    for (const Presses& p : c.presses)
      EXPECT_EQ(keysFor(fresh, p.context, p.input), p.keys)
          << contextName(p.context) << " " << p.input;
    if (*c.message) {
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // However it was changed, no input is ever held by two actions of one vehicle.
    for (InputContext context : {kCar, kBike}) {
      // A new set for each vehicle, since the same input may serve both.
      std::set<std::string> held;
      for (std::size_t index = 0; index < inputActions().size(); ++index) {
        if (inputActions()[index].context != context) continue;
        for (const std::string& input : fresh.inputsOf(index)) {
          EXPECT_TRUE(held.insert(input).second) << input << " twice in " << contextName(context);
        }
      }
    }
  }
}

// Keys and pad buttons have separate texts, with "-" where nothing is bound. Names are the ones
// shown to the player, such as "Right Shift" for "right shift".
TEST_F(InputBindingsTest, TheShownTextsListTheBindingsAsTheyAre) {
  const std::size_t pause = actionIndex(kCar, "pause"), lean = actionIndex(kBike, "lean_left");
  EXPECT_EQ(bindings.keysText(pause), "Esc, P");
  EXPECT_EQ(bindings.padText(pause), "Start");
  EXPECT_EQ(bindings.padText(lean), "LB");
  // Replaces the keyboard keys alone; LB stays, as the pad text below shows.
  bindings.bind(lean, "right shift", true);
  // Adds beside LB, and takes the d-pad button from the motorbike's throttle, which held it.
  bindings.bind(lean, "pad up", false);
  EXPECT_EQ(bindings.keysText(lean), "Right Shift");
  EXPECT_EQ(bindings.padText(lean), "LB, d-pad up");
  // The motorbike's throttle lost its d-pad; the left stick still drives it.
  EXPECT_EQ(bindings.padText(actionIndex(kBike, "throttle")), "left stick, RT");
  bindings.clear(lean);
  EXPECT_EQ(bindings.keysText(lean), "-");
  EXPECT_EQ(bindings.padText(lean), "-");
}

TEST_F(InputBindingsTest, BindingsComeBackFromTheStoreUnderTheirOwnKeys) {
  // The tests ask only that the revision grows with changes, not by how much.
  const int start = bindings.revision();
  bindings.bind(actionIndex(kCar, "throttle"), "i", true);
  // W is free by now, since setting "i" took it from the throttle. It is added after "down" and
  // "s" but before "pad down", because keys are stored ahead of buttons.
  bindings.bind(actionIndex(kCar, "brake"), "w", false);
  bindings.clear(actionIndex(kBike, "assist"));
  EXPECT_GT(bindings.revision(), start);
  EXPECT_EQ(engine::Store::getString("bind_car_throttle"), "i,pad up");
  EXPECT_EQ(engine::Store::getString("bind_car_brake"), "down,s,w,pad down");
  // An empty value means the action was cleared, while a missing one means its defaults. has()
  // tells the two apart.
  EXPECT_TRUE(engine::Store::has("bind_bike_assist"));
  EXPECT_EQ(engine::Store::getString("bind_bike_assist"), "");
  // Only what changed is written: the rest follow the defaults of later versions.
  EXPECT_FALSE(engine::Store::has("bind_car_handbrake"));

  // A second object on the same store stands for the next start of the game: it knows nothing
  // until load().
  InputBindings next;
  next.load();
  for (std::size_t index = 0; index < inputActions().size(); ++index)
    EXPECT_EQ(next.inputsOf(index), bindings.inputsOf(index)) << bindingStoreKey(index);

  next.restoreDefaults();
  // The word "default" is stored and not the list of inputs, so the action keeps following
  // whatever its defaults are.
  EXPECT_EQ(engine::Store::getString("bind_car_throttle"), "default");
  InputBindings after;
  after.load();
  for (std::size_t index = 0; index < inputActions().size(); ++index)
    EXPECT_EQ(after.inputsOf(index), inputActions()[index].defaults) << bindingStoreKey(index);
}

// One bad part spoils the whole value: "w,,s" gives the full defaults, not W and S. Names are
// exact, so "W" and "w " are damage as well, and so are a repeated input, too many inputs and the
// reserved "escape". An empty value is no damage but a cleared action, and "pad a,i" is accepted
// and put in order with the key first.
TEST_F(InputBindingsTest, DamagedStoreValuesFallBackToTheDefaultsWithALogLine) {
  struct Damaged {
    const char* text;
    bool logged;
    std::vector<std::string> inputs;
  };
  const Damaged cases[] = {
      {"nonsense", true, {"up", "w", "pad up"}}, {"w,w", true, {"up", "w", "pad up"}},
      {"w,,s", true, {"up", "w", "pad up"}},     {"escape", true, {"up", "w", "pad up"}},
      {"pad z", true, {"up", "w", "pad up"}},    {"a,b,c,d,e", true, {"up", "w", "pad up"}},
      {"W", true, {"up", "w", "pad up"}},        {"w ", true, {"up", "w", "pad up"}},
      {"default", false, {"up", "w", "pad up"}}, {"", false, {}},
      {"pad a,i", false, {"i", "pad a"}},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.text);
    // Removes the value of the case before, and the log lines with it, so that each case is judged
    // by its own load.
    engine::Store::resetMemory();
    engine::Log::takeRecent();
    engine::Store::setString("bind_car_throttle", c.text);
    InputBindings loaded;
    loaded.load();
    EXPECT_EQ(loaded.inputsOf(actionIndex(kCar, "throttle")), c.inputs);
    bool logged = false;
    // The log line has to name the store key, so that the damaged setting can be found.
    for (const std::string& line : engine::Log::takeRecent())
      logged = logged || line.find("bind_car_throttle") != std::string::npos;
    EXPECT_EQ(logged, c.logged);
  }
  // A value far too long reads as damage too.
  engine::Store::resetMemory();
  // 5000 characters without a comma form one name that matches no input.
  engine::Store::setString("bind_car_brake", std::string(5000, 'a'));
  InputBindings loaded;
  loaded.load();
  EXPECT_EQ(loaded.inputsOf(actionIndex(kCar, "brake")),
            inputActions()[actionIndex(kCar, "brake")].defaults);
}

// W is claimed by the car's throttle, so the brake's "w,s" shrinks to "s" and is not thrown back
// to its defaults. The motorbike keeps its own W, as conflicts are counted within one vehicle. The
// log names the brake, the action that lost the input.
TEST_F(InputBindingsTest, OneInputGivenToTwoActionsInTheStoreStaysWithTheFirst) {
  engine::Store::setString("bind_car_throttle", "w");
  engine::Store::setString("bind_car_brake", "w,s");
  engine::Store::setString("bind_bike_throttle", "w");
  engine::Log::takeRecent();
  bindings.load();
  EXPECT_EQ(bindings.inputsOf(actionIndex(kCar, "throttle")), std::vector<std::string>{"w"});
  EXPECT_EQ(bindings.inputsOf(actionIndex(kCar, "brake")), std::vector<std::string>{"s"});
  EXPECT_EQ(bindings.inputsOf(actionIndex(kBike, "throttle")), std::vector<std::string>{"w"});
  bool logged = false;
  for (const std::string& line : engine::Log::takeRecent())
    logged = logged || line.find("bind_car_brake") != std::string::npos;
  EXPECT_TRUE(logged);
}

// A rebinding reaches the game on the very next frame: the new key drives the car at once
// and the old one no longer does. A key held through the change lets go of what it pressed.
TEST_F(InputBindingsTest, ARebindingReachesTheVeryNextFrame) {
  engine::World world;
  world.createObject("Controls")->addComponent<engine::vehicles::DrivingButtons>();
  // Set once: the bindings changed further down are the same object, so the feeder sees each
  // change without being told again.
  feeder.setBindings(&bindings);
  // Like the fixture's frame(), but runs a whole world frame, so that the DrivingButtons component
  // takes part before the player input is read.
  auto run = [&](const std::vector<SDL_Event>& events) {
    feeder.beginBatch();
    for (const SDL_Event& e : events) feeder.handle(e);
    world.runFrame(1.0 / 60);
    return engine::vehicles::readPlayerInput();
  };
  EXPECT_EQ(run({}).throttle, 0);
  EXPECT_GT(run({keyEvent(SDL_SCANCODE_W, true)}).throttle, 0);  // held through the change
  bindings.bind(actionIndex(kCar, "throttle"), "i", true);
  // No frame has run since the change, so W still counts as down. Its release must let go of what
  // W pressed under the old binding, or the throttle would stay held with no key left to free it.
  EXPECT_TRUE(engine::Input::getKey("w"));
  run({keyEvent(SDL_SCANCODE_W, false)});
  EXPECT_FALSE(engine::Input::getKey("w"));
  EXPECT_EQ(engine::Input::getAxisRaw("Vertical"), 0);

  EXPECT_GT(run({keyEvent(SDL_SCANCODE_I, true)}).throttle, 0);
  EXPECT_EQ(engine::Input::getAxisRaw("Vertical"), 1);
  run({keyEvent(SDL_SCANCODE_I, false)});
  EXPECT_EQ(engine::Input::getAxisRaw("Vertical"), 0);
  run({keyEvent(SDL_SCANCODE_W, true)});
  EXPECT_EQ(engine::Input::getAxisRaw("Vertical"), 0);  // W is nothing now
  run({keyEvent(SDL_SCANCODE_W, false)});

  // The handbrake on a pad button: a tap within one frame is still seen.
  bindings.bind(actionIndex(kCar, "handbrake"), "pad rb", true);
  // Press and release arrive in one batch, so the button is already up when the frame is read. The
  // tap must still count for that frame, and for that one only.
  EXPECT_EQ(run({padEvent(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
                 padEvent(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false)})
                .handbrake,
            1);
  EXPECT_EQ(run({}).handbrake, 0);
}

// The car's restart moves from R to T, while the motorbike's R stays as it was. The test then
// changes vehicle with a key held down, where a release looked up in the new vehicle's bindings
// would free the wrong keys.
TEST_F(InputBindingsTest, TheSameKeyDrivesEachVehicleByItsOwnBindings) {
  feeder.setBindings(&bindings);
  bindings.bind(actionIndex(kCar, "restart"), "t", true);
  feeder.setContext(kBike);
  EXPECT_EQ(frame({keyEvent(SDL_SCANCODE_R, true)}), Keys{"r"});  // the bike's pick-up
  EXPECT_EQ(frame({keyEvent(SDL_SCANCODE_R, false)}), Keys{});
  // In the motorbike context T has no action, so it presses just its own name.
  EXPECT_EQ(frame({keyEvent(SDL_SCANCODE_T, true)}), Keys{"t"});
  feeder.setContext(kCar);
  // T went down on the motorbike and lets go of what it pressed there.
  EXPECT_EQ(frame({keyEvent(SDL_SCANCODE_T, false)}), Keys{});
  // In the car T presses the "r" that restart reads, along with its own name.
  EXPECT_EQ(frame({keyEvent(SDL_SCANCODE_T, true)}), (Keys{"r", "t"}));
  // R adds nothing: restart reads "r" but R is no longer bound to it, so the set is still the one
  // T made.
  EXPECT_EQ(frame({keyEvent(SDL_SCANCODE_R, true)}), (Keys{"r", "t"}));
  // T and R share nothing: letting go of R leaves the restart key T presses down.
  frame({keyEvent(SDL_SCANCODE_R, false)});
  EXPECT_TRUE(engine::Input::getKey("r"));
  frame({keyEvent(SDL_SCANCODE_T, false)});
  EXPECT_FALSE(engine::Input::getKey("r"));
}

TEST_F(InputBindingsTest, TwoKeysOfOneActionHoldItUntilBothLetGo) {
  feeder.setBindings(&bindings);
  // Added and not replacing, so that the Up key stays on the throttle as well.
  bindings.bind(actionIndex(kCar, "throttle"), "i", false);
  frame({keyEvent(SDL_SCANCODE_I, true), keyEvent(SDL_SCANCODE_UP, true)});
  frame({keyEvent(SDL_SCANCODE_I, false)});
  EXPECT_TRUE(engine::Input::getKey("up"));
  frame({keyEvent(SDL_SCANCODE_UP, false)});
  EXPECT_FALSE(engine::Input::getKey("up"));
}

}  // namespace
}  // namespace frontend
