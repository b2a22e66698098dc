#include <gtest/gtest.h>

#include "game/vehicles/bike/controlHub.h"

namespace {

/// Every field of the value at once, so a test can see which of them a write changed.
BikeInput everyFieldSet() {
  BikeInput in;
  in.Vertical = 0.5f;
  in.Horizontal = -0.25f;
  in.VerticalMassShift = 0.75f;
  in.HorizontalMassShift = -0.5f;
  in.ESPMode = in.rearBrakeOn = in.restartBike = in.fullRestartBike = in.reverse = true;
  return in;
}

bool same(const BikeInput& a, const BikeInput& b) {
  return a.Vertical == b.Vertical && a.Horizontal == b.Horizontal &&
         a.VerticalMassShift == b.VerticalMassShift &&
         a.HorizontalMassShift == b.HorizontalMassShift && a.ESPMode == b.ESPMode &&
         a.rearBrakeOn == b.rearBrakeOn && a.restartBike == b.restartBike &&
         a.fullRestartBike == b.fullRestartBike && a.reverse == b.reverse;
}

}  // namespace

// A source writes only what it has news of: a touch drag on one stick must leave the other
// stick's values, the assist and the keyboard's requests as they were.
TEST(ControlHubWrite, AWriteChangesOnlyThePartsItNames) {
  const BikeInput next = everyFieldSet();
  struct Case {
    unsigned parts;
    BikeInput expected;
  } cases[] = {
      {0, BikeInput{}},
      {BikeInput::kThrottleSteer,
       [] {
         BikeInput e;
         e.Vertical = 0.5f;
         e.Horizontal = -0.25f;
         return e;
       }()},
      {BikeInput::kRiderWeight,
       [] {
         BikeInput e;
         e.VerticalMassShift = 0.75f;
         e.HorizontalMassShift = -0.5f;
         return e;
       }()},
      {BikeInput::kAssist,
       [] {
         BikeInput e;
         e.ESPMode = true;
         return e;
       }()},
      {BikeInput::kRearBrake,
       [] {
         BikeInput e;
         e.rearBrakeOn = true;
         return e;
       }()},
      {BikeInput::kRestart | BikeInput::kFullRestart,
       [] {
         BikeInput e;
         e.restartBike = e.fullRestartBike = true;
         return e;
       }()},
      {BikeInput::kReverse,
       [] {
         BikeInput e;
         e.reverse = true;
         return e;
       }()},
      {BikeInput::kAll, everyFieldSet()},
  };
  for (const Case& c : cases) {
    controlHub hub;
    hub.write(next, c.parts);
    EXPECT_TRUE(same(hub.input(), c.expected)) << "parts " << c.parts;
  }
}

// The requests of a write are held as setRequest() holds them: raised and let go of
// before any physics step has read the hub, a request stays up until one has.
TEST(ControlHubWrite, ARequestLetGoOfBeforeAStepReadItWaitsForTheStep) {
  controlHub hub;
  BikeInput press;
  press.reverse = true;
  press.Vertical = 1;
  hub.write(press, BikeInput::kAll);
  hub.write(BikeInput{}, BikeInput::kAll);
  EXPECT_TRUE(hub.reverse);
  EXPECT_EQ(hub.Vertical, 0);  // axes are not held
  hub.stepRead();
  EXPECT_FALSE(hub.reverse);
  // Once a step has read it, letting go lowers it at once.
  hub.write(press, BikeInput::kReverse);
  hub.stepRead();
  hub.write(BikeInput{}, BikeInput::kReverse);
  EXPECT_FALSE(hub.reverse);
}
