/*
 * Moves the gadget's counters on update, saves the count to the store, and registers fields and
 * operations in a table whose strings are the names and doc texts the console tests ask for.
 */
#include "ConsoleGadget.h"

#include "engine/core/GameObject.h"
#include "engine/services/Store.h"

namespace testing_support {

bool ConsoleGadget::flag = false;

void ConsoleGadget::update() {
  ++updates;
  // Tested after the increment, so 1 means the first update. Equality makes this a single
  // switch-on, not one repeated each frame, and an unset panel is skipped.
  if (revealAtUpdate != 0 && updates == revealAtUpdate && panel) panel->setActive(true);
}

void ConsoleGadget::Save() {
  engine::Store::setInt("gadget", count);
}

engine::Routine ConsoleGadget::Later() {
  co_await engine::nextFrame();
  // Goes through Add, so a count near the int limit stops there.
  Add(100);
}

SKYWAY_COMPONENT(ConsoleGadget, engine::Component) {
  t.field("count", &ConsoleGadget::count, "counter");
  t.field("speed", &ConsoleGadget::speed, "speed, m/s");
  t.field("armed", &ConsoleGadget::armed, "switch");
  t.field("label", &ConsoleGadget::label, "text");
  t.field("panel", &ConsoleGadget::panel, "panel object");
  t.field("levels", &ConsoleGadget::levels, "level buttons");
  t.field("caption", &ConsoleGadget::caption, "text label");
  t.field("scores", &ConsoleGadget::scores, "numbers");
  t.field("updates", &ConsoleGadget::updates, "update calls");
  t.field("revealAtUpdate", &ConsoleGadget::revealAtUpdate, "update that shows the panel");
  t.staticField("flag", &ConsoleGadget::flag, "process-wide flag");
  t.operation("Bump", &ConsoleGadget::Bump);
  t.operation("Add", &ConsoleGadget::Add);
  t.operation("Save", &ConsoleGadget::Save);
  t.routine("Later", &ConsoleGadget::Later);
}

}  // namespace testing_support
