#include "game/vehicles/bike/keyboardControls.h"

#include <algorithm>

#include "engine/core/input/Input.h"
#include "game/vehicles/bike/HubLookup.h"
#include "game/vehicles/bike/controlHub.h"

using engine::Input;

namespace {
/// One mass-shift axis: ramps while one of its keys is held, rests at 0 when neither is.
float rampShift(float value, const char* up, const char* down) {
  bool upHeld = Input::getKey(up), downHeld = Input::getKey(down);
  if (upHeld) value = std::min(value + keyboardControls::kMassShiftStep, 1.0f);
  if (downHeld) value = std::max(value - keyboardControls::kMassShiftStep, -1.0f);
  // Letting go drops the shift to 0 at once, while reaching full from 0 takes about ten frames.
  // With both keys held the two steps cancel, except at the upper limit, where 1 stays 1 and then
  // falls to 0.9.
  return upHeld || downHeld ? value : 0.0f;
}
}  // namespace

void keyboardControls::start() {
  outsideControls = bike::findControlHub(ctrlHub, "keyboardControls");
}

void keyboardControls::readInput() {
  controlHub* hub = outsideControls.get();
  if (!hub) return;
  // The keyboard speaks for the whole input every frame: the ramps and the assist's
  // toggle go on from the hub's values.
  BikeInput next = hub->input();
  bool morePower = Input::getKey("2");
  if (!morePower) {
    next.Vertical = Input::getAxis("Vertical") / kThrottleDivisor;
    // Braking keeps the raw axis value; only the throttle is held below full.
    if (Input::getAxis("Vertical") < 0) next.Vertical *= kThrottleDivisor;
  }
  next.Horizontal = Input::getAxis("Horizontal");
  if (morePower) next.Vertical = 1;
  next.VerticalMassShift = rampShift(next.VerticalMassShift, "f", "v");
  next.HorizontalMassShift = rampShift(next.HorizontalMassShift, "e", "q");
  if (Input::getKeyDown("z")) next.ESPMode = !next.ESPMode;
  // The requests are held only until a physics step has read them: a tap between two
  // steps still counts.
  next.rearBrakeOn = Input::getKey("x");
  // R picks the bike up once per press: held, it would lift the bike a little higher in
  // every physics step and drop it when let go.
  next.restartBike = Input::getKeyDown("r");
  next.fullRestartBike = Input::getKey("right shift");
  next.reverse = Input::getKeyDown("c");
  hub->write(next, BikeInput::kAll);
}

SKYWAY_COMPONENT(keyboardControls, engine::Component) {
  t.field("ctrlHub", &keyboardControls::ctrlHub, "the \"gameScenario\" object, found at start");
  t.field("outsideControls", &keyboardControls::outsideControls,
          "the input hub written every frame, found at start");
}
