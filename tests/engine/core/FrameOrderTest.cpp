#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

/// Samples the keyboard before the fixed steps, as a driver does, and notes every hook.
class Sampler : public Component {
  SKYWAY_COMPONENT_DECL(Sampler)

 public:
  void start() override { journal().push_back("start"); }
  void readInput() override {
    journal().push_back(std::string("readInput w=") + (Input::getKey("w") ? "held" : "up"));
  }
  void fixedUpdate() override { journal().push_back("fixedUpdate"); }
  void update() override { journal().push_back("update"); }
};

SKYWAY_COMPONENT(Sampler, engine::Component) {}

/// Notes the points where a system joins the frame.
class SystemNotes : public WorldSystem {
 public:
  void beginFrame(double) override {
    journal().push_back(std::string("system begin w=") + (Input::getKey("w") ? "held" : "up"));
  }
  void fixedStep(float) override { journal().push_back("system step"); }
};

class FrameOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    journal().clear();
    world.addSystem(&notes);
  }
  void TearDown() override {
    world.removeSystem(&notes);
    Input::reset();
  }
  World world;
  SystemNotes notes;
};

}  // namespace

// Only scene objects and the loader can make the key to the lifecycle bookkeeping.
static_assert(!std::is_default_constructible_v<LifecycleKey>);

TEST_F(FrameOrderTest, InputIsReadFirstAndSampledBeforeTheFixedSteps) {
  auto* sampler = world.createObject("s")->addComponent<Sampler>();
  Input::setKey("w", true);
  world.runFrame(0.04);  // two fixed steps
  EXPECT_EQ(journal(), (std::vector<std::string>{"system begin w=held", "start", "readInput w=held",
                                                 "fixedUpdate", "system step", "fixedUpdate",
                                                 "system step", "update"}));

  // Without a step in the frame the sample is still taken, once.
  journal().clear();
  world.runFrame(0.001);
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"system begin w=held", "readInput w=held", "update"}));

  // Not sampled while disabled or inactive.
  for (auto off : {+[](Sampler& s) { s.setEnabled(false); },
                   +[](Sampler& s) { s.gameObject().setActive(false); }}) {
    off(*sampler);
    journal().clear();
    world.runFrame(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"system begin w=held", "system step"}));
    sampler->setEnabled(true);
    sampler->gameObject().setActive(true);
  }
}

TEST_F(FrameOrderTest, DeepHierarchiesBuiltByCodeSwitchAndGoWithoutRecursion) {
  // Far deeper than any scene file may nest: switching and destroying walk it without
  // recursing, so the stack does not limit it.
  GameObject* root = world.createObject("root");
  GameObject* last = root;
  for (int i = 0; i < 200000; ++i) last = world.createObject("n", &last->transform());
  auto* sampler = last->addComponent<Sampler>();
  world.runFrame(0.001);
  root->setActive(false);
  EXPECT_FALSE(sampler->isActiveAndEnabled());
  Ref<GameObject> gone = root->ref();
  world.destroy(root);
  world.runFrame(0.001);
  EXPECT_EQ(gone.get(), nullptr);
  EXPECT_TRUE(world.roots().empty());
}

TEST_F(FrameOrderTest, FixedStepsAreCountedOnlyWhenScaledTimeMovesPhysics) {
  // The step count is what whole-drive figures divide by: a frozen frame adds none.
  struct Case {
    double realSeconds;
    float timeScale;
    long long steps;
  };
  const Case cases[] = {
      {0.02, 1, 1},      // one step a frame
      {1.0 / 60, 1, 0},  // short of a step: carried to the next frame
      {1.0 / 60, 1, 1},  // the carry makes one
      {0.1, 1, 5},       // a long frame catches up
      {0.1, 0, 0},       // paused: no step however long the frame
      {0.04, 0.5f, 1},   // slow motion
      {1.0, 1, 17},      // capped at a third of a second, plus the carry
  };
  long long total = 0;
  for (const Case& c : cases) {
    world.setTimeScale(c.timeScale);
    long long before = world.fixedStepCount();
    world.runFrame(c.realSeconds);
    EXPECT_EQ(world.fixedStepCount() - before, c.steps)
        << c.realSeconds << " s at scale " << c.timeScale;
    total += c.steps;
  }
  EXPECT_EQ(world.fixedStepCount(), total);
}

TEST_F(FrameOrderTest, HeldTimeStandsStillAndKeepsItsScale) {
  world.setTimeScale(0.4f);
  world.runFrame(0.1);
  const double scaled = world.scaledTime(), real = world.realTime();
  const long long steps = world.fixedStepCount();
  world.setTimeHeld(true);
  for (int i = 0; i < 10; ++i) world.runFrame(0.1);
  EXPECT_EQ(world.scaledTime(), scaled);
  EXPECT_EQ(world.fixedStepCount(), steps);
  EXPECT_EQ(world.deltaTime(), 0);
  EXPECT_DOUBLE_EQ(world.realTime(), real + 1.0);
  EXPECT_EQ(world.timeScale(), 0.4f) << "the hold is not a time scale";
  world.setTimeHeld(false);
  world.runFrame(0.1);
  EXPECT_NEAR(world.scaledTime() - scaled, 0.04, 1e-9);
  EXPECT_EQ(world.fixedStepCount() - steps, 2);
}
