#include "game/vehicles/bike/keyboardControls.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/vehicles/bike/HubLookup.h"
#include "game/vehicles/bike/controlHub.h"

using engine::Input;

namespace {
/// One mass-shift axis: ramps while one of its keys is held, rests at 0 when neither is.
float rampShift(float value, const char* up, const char* down) {
  bool upHeld = Input::getKey(up), downHeld = Input::getKey(down);
  if (upHeld) value = std::min(value + keyboardControls::kMassShiftStep, 1.0f);
  if (downHeld) value = std::max(value - keyboardControls::kMassShiftStep, -1.0f);
  return upHeld || downHeld ? value : 0.0f;
}
}  // namespace

void keyboardControls::start() {
  outsideControls = bike::findControlHub(ctrlHub, "keyboardControls");
}

void keyboardControls::readInput() {
  controlHub* hub = outsideControls.get();
  if (!hub) return;
  bool morePower = Input::getKey("2");
  if (!morePower) {
    hub->Vertical = Input::getAxis("Vertical") / kThrottleDivisor;
    // Braking keeps the raw axis value; only the throttle is held below full.
    if (Input::getAxis("Vertical") < 0) hub->Vertical *= kThrottleDivisor;
  }
  hub->Horizontal = Input::getAxis("Horizontal");
  if (morePower) hub->Vertical = 1;
  hub->VerticalMassShift = rampShift(hub->VerticalMassShift, "f", "v");
  hub->HorizontalMassShift = rampShift(hub->HorizontalMassShift, "e", "q");
  if (Input::getKeyDown("z")) hub->ESPMode = !hub->ESPMode;
  // Held only until a physics step has read them: a tap between two steps still counts.
  hub->setRequest(&controlHub::rearBrakeOn, Input::getKey("x"));
  // R picks the bike up once per press: held, it would lift the bike a little higher in
  // every physics step and drop it when let go.
  hub->setRequest(&controlHub::restartBike, Input::getKeyDown("r"));
  hub->setRequest(&controlHub::fullRestartBike, Input::getKey("right shift"));
  hub->setRequest(&controlHub::reverse, Input::getKeyDown("c"));
}

SKYWAY_COMPONENT(keyboardControls, engine::Component) {
  t.field("ctrlHub", &keyboardControls::ctrlHub, "the \"gameScenario\" object, found at start");
  t.field("outsideControls", &keyboardControls::outsideControls,
          "the input hub written every frame, found at start");
}
