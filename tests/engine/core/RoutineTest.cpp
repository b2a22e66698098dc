/*
 * Checks how routines, delayed calls and fixed steps are timed by the world's frames. Sequencer
 * records each leg it reaches in steps or ticks, and the tests advance time by hand through
 * frames() and compare the record. A routine runs up to its first wait inside startRoutine, and
 * later legs run only during a frame. Scaled waits follow the world's time scale, while real waits
 * ignore it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

/// Runs scripted routines and records when each step happened.
class Sequencer : public Component {
  SKYWAY_COMPONENT_DECL(Sequencer)
 public:
  std::vector<std::string> steps;
  int ticks = 0;
  bool gate = false;

  // The label is taken by value because the routine outlives the call that made it. Its frame
  // holds a copy, where a reference to a temporary would dangle after the first wait.
  Routine scaled(float s, std::string label) {
    co_await waitSeconds(s);
    steps.push_back(label);
  }
  Routine real(float s, std::string label) {
    co_await waitRealSeconds(s);
    steps.push_back(label);
  }
  // Counts before it waits, so ticks is one higher than the number of frames the routine has lived
  // through.
  Routine everyFrame() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  Routine gated() {
    co_await waitUntil([this] { return gate; });
    steps.push_back("gate");
  }
  Routine Named() {
    steps.push_back("named-first-leg");
    co_await nextFrame();
    steps.push_back("named-second-leg");
  }
  // Stops all routines while it is itself in its first leg, before it has ever waited.
  Routine stopsItselfFirst() {
    stopAllRoutines();
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  void Timer() { steps.push_back("Timer"); }
};

// Registration is what makes these reachable by text: invoke("Timer") needs the operation and
// startRoutine("Named") needs the routine.
SKYWAY_COMPONENT(Sequencer, Component) {
  t.operation("Timer", &Sequencer::Timer);
  t.routine("Named", &Sequencer::Named);
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    seq = world.createObject("seq")->addComponent<Sequencer>();
  }
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) world.runFrame(dt);
  }
  World world;
  // The world owns the component. Once its object has been destroyed and the frame has ended, this
  // pointer must not be used.
  Sequencer* seq = nullptr;
};

}  // namespace

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
  seq->startRoutine(seq->scaled(0.25f, "scaled"));
  seq->startRoutine(seq->real(0.25f, "real"));
  world.setTimeScale(0);
  // Five frames are 0.5 s of real time, past the 0.25 s wait, but no scaled time at all. The three
  // frames at normal scale then add 0.3 s, which releases the other one.
  frames(5);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"real"}));
  world.setTimeScale(1);
  frames(3);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, RoutinesAndDelayedCallsRunInDueOrderTiesInStartOrder) {
  seq->startRoutine(seq->scaled(0.3f, "late"));
  // Due at 0.2 s like the routine started next. Delayed calls and routines share one order, so the
  // one started first runs first.
  seq->invoke("Timer", 0.2f);
  seq->startRoutine(seq->scaled(0.2f, "tie-after-timer"));
  seq->startRoutine(seq->scaled(0.1f, "early"));
  frames(4);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"early", "Timer", "tie-after-timer", "late"}));
}

TEST_F(RoutineTest, DeactivatingStopsRoutinesDisablingDoesNotAndDelayedCallsStillFire) {
  seq->startRoutine(seq->everyFrame());
  EXPECT_EQ(seq->ticks, 1);  // the first leg runs at once
  frames(2);
  EXPECT_EQ(seq->ticks, 3);
  seq->setEnabled(false);
  frames(2);
  EXPECT_EQ(seq->ticks, 5);
  seq->invoke("Timer", 0.15f);
  seq->gameObject().setActive(false);
  // The delayed call is due after 0.15 s and fires within these 0.3 s although the object is
  // inactive, while the routine's count stays at 5.
  frames(3);
  EXPECT_EQ(seq->ticks, 5);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"Timer"}));
  seq->gameObject().setActive(true);
  frames(2);
  EXPECT_EQ(seq->ticks, 5);  // a stopped routine does not come back
}

TEST_F(RoutineTest, ConditionsNamesAndCancelling) {
  seq->startRoutine(seq->gated());
  frames(2);
  EXPECT_TRUE(seq->steps.empty());
  seq->gate = true;
  frames(1);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"gate"}));

  seq->steps.clear();
  EXPECT_TRUE(seq->startRoutine("Named"));
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"named-first-leg"}));
  frames(1);
  EXPECT_EQ(seq->steps.back(), "named-second-leg");
  EXPECT_FALSE(seq->startRoutine("NoSuchRoutine"));

  seq->invoke("Timer", 0.05f);
  EXPECT_TRUE(seq->isInvoking());
  seq->cancelInvoke();
  // Two frames pass the 0.05 s mark, so a call that was still pending would have added a step.
  frames(2);
  EXPECT_EQ(seq->steps.back(), "named-second-leg");
}

TEST_F(RoutineTest, DestroyingTheOwnerDropsEverythingPending) {
  seq->startRoutine(seq->scaled(0.05f, "never"));
  seq->invoke("Timer", 0.05f);
  destroy(&seq->gameObject());
  frames(1);
  // The component is gone by now, so the check asks the world for its count and not seq for its
  // steps.
  EXPECT_EQ(world.pendingRoutineCount(), 0u);
}

namespace {
class StepCounter : public Component {
  SKYWAY_COMPONENT_DECL(StepCounter)
 public:
  int steps = 0;
  float stepLength = 0;
  void fixedUpdate() override {
    ++steps;
    stepLength = Time::deltaTime();
  }
};
SKYWAY_COMPONENT(StepCounter, Component) {}
}  // namespace

// One step is 0.02 s of scaled time. One second gives 50 steps, a second at scale 0.4 gives 20
// more, and scale 0 gives none. The 5 s stall counts as 1/3 s, which holds 16 whole steps: 70 + 16
// = 86.
TEST_F(RoutineTest, FixedStepsFollowScaledTime) {
  auto* counter = world.createObject("c")->addComponent<StepCounter>();
  frames(60, 1.0 / 60);  // one second
  EXPECT_EQ(counter->steps, 50);
  EXPECT_FLOAT_EQ(counter->stepLength, 0.02f);
  world.setTimeScale(0.4f);
  frames(60, 1.0 / 60);
  EXPECT_EQ(counter->steps, 70);
  world.setTimeScale(0);
  frames(60, 1.0 / 60);
  EXPECT_EQ(counter->steps, 70);
  world.setTimeScale(1);
  world.runFrame(5.0);  // a long stall is capped at 1/3 s
  EXPECT_EQ(counter->steps, 86);
}

TEST_F(RoutineTest, ARoutineStoppedDuringItsFirstLegEndsAtItsFirstWait) {
  seq->startRoutine(seq->stopsItselfFirst());
  EXPECT_EQ(seq->ticks, 1);
  frames(3);
  EXPECT_EQ(seq->ticks, 1);
  EXPECT_EQ(world.pendingRoutineCount(), 0u);
  // Waiting routines are counted as soon as they are made, also before a frame ran.
  seq->startRoutine(seq->scaled(5, "later"));
  seq->invoke("Timer", 5);
  // One waiting routine and one delayed call: both kinds are part of the count.
  EXPECT_EQ(world.pendingRoutineCount(), 2u);
}
