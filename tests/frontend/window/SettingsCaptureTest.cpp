/*
 * Drives the settings screen's wait for a key or button without a window: startCapture names the
 * action and whether to replace or add, takeCapture hands over presses as the window would, and
 * the tests then read the waiting flag, the action's inputs and the message. Actions are addressed
 * by their index in inputActions(). Bindings also reach the static Store, so the process state is
 * reset before new objects are made, or one case's keys would show up in the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Store.h"
#include "frontend/window/InputBindings.h"
#include "frontend/window/SettingsScreen.h"
#include "support/ProcessState.h"

namespace frontend {
namespace {

// Matches the context as well as the id. A missing action records a failure and returns 0, so the
// test runs on with a valid index instead of reading past the table.
std::size_t indexOf(InputContext context, const std::string& id) {
  for (std::size_t index = 0; index < inputActions().size(); ++index)
    if (inputActions()[index].context == context && id == inputActions()[index].id) return index;
  ADD_FAILURE() << "no action " << id;
  return 0;
}

// What the window hands the settings while they wait for a key or button: the press the
// player makes, whichever device it comes from, or a way out.
TEST(SettingsCapture, ThePressAwaitedBindsCancelsOrAsksAgain) {
  struct Case {
    const char* name;
    // True swaps out the input of the same device: "pad b" replaces "pad y" while "return" stays.
    // False keeps both, and "k" lands behind "return", ahead of the pad button.
    bool replace;
    // An empty input is a key without a name in the game; its label, such as "F5", is then what
    // the message quotes.
    std::vector<std::pair<std::string, std::string>> presses;  // input, label
    bool stillWaiting;
    std::vector<std::string> inputs;  // the car's reset afterwards
    const char* message;
  };
  const Case cases[] = {
      {"a pad button takes the buttons' place",
       true,
       {{"pad b", ""}},
       false,
       {"return", "pad b"},
       "Car back on the road (+2 s) now on B"},
      {"a key is added",
       false,
       {{"k", ""}},
       false,
       {"return", "k", "pad y"},
       "Car back on the road (+2 s) now on K"},
      {"Esc cancels", true, {{"escape", ""}}, false, {"return", "pad y"}, "Nothing changed"},
      {"Start cancels", true, {{"pad start", ""}}, false, {"return", "pad y"}, "Nothing changed"},
      {"a key the game cannot use asks again",
       true,
       {{"", "F5"}},
       true,
       {"return", "pad y"},
       "F5 is not one the game can use"},
      {"then the next press binds",
       true,
       {{"", "F5"}, {"pad rb", ""}},
       false,
       {"return", "pad rb"},
       "now on RB"},
      {"a key another action holds moves",
       true,
       {{"r", ""}},
       false,
       {"r", "pad y"},
       "R moved from Restart the level, same car"},
      {"the same key again changes nothing",
       true,
       {{"return", ""}},
       false,
       {"return", "pad y"},
       "was already on Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::resetProcessState();
    InputBindings bindings;
    SettingsScreen settings;
    settings.setBindings(&bindings);
    settings.setOpen(true);
    const std::size_t reset = indexOf(InputContext::kCar, "reset");
    settings.startCapture(reset, c.replace);
    EXPECT_TRUE(settings.capturing());
    for (const auto& [input, label] : c.presses) settings.takeCapture(input, label);
    EXPECT_EQ(settings.capturing(), c.stillWaiting);
    EXPECT_EQ(bindings.inputsOf(reset), c.inputs);
    // Searched as a part of the message, so a case can give just the words that matter, such as
    // "now on RB".
    EXPECT_NE(settings.message().find(c.message), std::string::npos) << settings.message();
  }
}

TEST(SettingsCapture, ClosingTheSettingsStopsWaiting) {
  test::resetProcessState();
  InputBindings bindings;
  SettingsScreen settings;
  settings.setBindings(&bindings);
  settings.setOpen(true);
  settings.startCapture(0, true);
  settings.setOpen(false);
  EXPECT_FALSE(settings.capturing());
  // This press comes after the close and must be dropped, leaving neither a changed binding nor a
  // stored one.
  settings.takeCapture("k", "");
  EXPECT_EQ(bindings.inputsOf(0), inputActions()[0].defaults);
  EXPECT_FALSE(engine::Store::has("bind_car_throttle"));
}

}  // namespace
}  // namespace frontend
