#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/input/Input.h"
#include "frontend/window/InputFeeder.h"
#include "support/ProcessState.h"

namespace frontend {
namespace {

// A virtual pad from SDL itself, plugged in and pulled out while the feeder listens, as
// a player's pad would be.
class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      GTEST_SKIP() << "no game controller support: " << SDL_GetError();
    started_ = true;
  }
  void TearDown() override {
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    engine::Input::reset();
  }
  /// One frame: the pad's events through the feeder, then the frame's input read.
  void frame() {
    feeder.beginBatch();
    SDL_Event event;
    while (SDL_PollEvent(&event)) feeder.handle(event);
    engine::Input::beginFrame(1.0f / 60);
  }
  int plugIn() {
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "Test pad";
    return SDL_JoystickAttachVirtualEx(&pad);
  }

  InputFeeder feeder;
  bool started_ = false;
};

TEST_F(GameControllerTest, APadPluggedInDrivesAndLetsGoWhenPulledOut) {
  const int device = plugIn();
  ASSERT_GE(device, 0) << SDL_GetError();
  frame();
  ASSERT_EQ(feeder.controllerCount(), 1);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);

  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  frame();
  frame();
  EXPECT_FLOAT_EQ(engine::Input::getAxis("Horizontal"), -1);
  EXPECT_TRUE(engine::Input::getKey("space"));
  EXPECT_TRUE(engine::Input::getKey("up"));

  // Pulled out mid-turn: nothing stays held.
  SDL_JoystickDetachVirtual(device);
  frame();
  frame();
  EXPECT_EQ(feeder.controllerCount(), 0);
  EXPECT_FALSE(engine::Input::getKey("space"));
  EXPECT_FALSE(engine::Input::getKey("up"));
  EXPECT_EQ(engine::Input::getAxisRaw("Horizontal"), 0);

  // Plugged in again, it works again.
  const int again = plugIn();
  ASSERT_GE(again, 0) << SDL_GetError();
  frame();
  EXPECT_EQ(feeder.controllerCount(), 1);
  SDL_JoystickDetachVirtual(again);
  frame();
}

}  // namespace
}  // namespace frontend
