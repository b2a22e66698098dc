/*
 * Feeds synthetic SDL events through InputFeeder and checks what the game reads back, from single
 * keys up to car controls and button clicks. The mapping helpers are tested first on their own, as
 * plain functions from a raw code, axis value or window point to an engine value. The feeder tests
 * then work in frames: a batch is opened, its events are handled, and the engine reads its input
 * once. The order matters, because the engine's input is process-wide and queries such as
 * getKeyDown answer for the frame last read. The last two tests run a whole World, so gating and
 * pointer dispatch take part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/PointerDispatch.h"
#include "engine/scene/ui/RectTransform.h"
#include "frontend/window/InputFeeder.h"
#include "frontend/window/KeyMapping.h"
#include "packages/vehicles/DrivingButtons.h"
#include "packages/vehicles/PlayerInput.h"
#include "support/ProcessState.h"

namespace frontend {
namespace {

SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// SDL_Event is a union, so the type decides which member may be filled: motion events carry their
// position in `motion`, presses and releases in `button`. Coordinates are window pixels with y
// growing downwards, as SDL reports them.
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// The value ends up in a signed 16-bit field, so callers must stay within -32768 to 32767;
// anything larger would wrap in the cast.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value);
  return e;
}

// engine::Input is used through static calls and outlives a test, so the state is reset on both
// sides: a key left held by one test must not show up in the next, whichever suite that belongs
// to.
class InputFeederTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }
  /// One frame's events, then the frame's input read.
  void frame(const std::vector<SDL_Event>& events) {
    // beginBatch runs once per frame and before any handle call, even when there are no events: a
    // release held over from the previous batch still has to come out in an empty frame.
    feeder.beginBatch();
    for (const SDL_Event& e : events) feeder.handle(e);
    engine::Input::beginFrame(1.0f / 60);
  }

  // One feeder lives for the whole test, so keys and axes stay held from one frame() to the next
  // until an event or releaseAll lets go of them.
  InputFeeder feeder;
};

TEST(KeyMapping, KeyboardKeysByPlace) {
  // An empty name means the key does nothing in the game. Two scancodes may share a name, as the
  // keypad's 0 and the top row's 0 do, so the mapping cannot be turned round to find a single
  // scancode.
  const std::pair<SDL_Scancode, const char*> cases[] = {
      {SDL_SCANCODE_A, "a"},
      {SDL_SCANCODE_W, "w"},
      {SDL_SCANCODE_Z, "z"},
      {SDL_SCANCODE_1, "1"},
      {SDL_SCANCODE_9, "9"},
      {SDL_SCANCODE_0, "0"},
      {SDL_SCANCODE_KP_0, "0"},
      {SDL_SCANCODE_KP_2, "2"},
      {SDL_SCANCODE_SPACE, "space"},
      {SDL_SCANCODE_ESCAPE, "escape"},
      {SDL_SCANCODE_LSHIFT, "left shift"},
      {SDL_SCANCODE_RSHIFT, "right shift"},
      {SDL_SCANCODE_UP, "up"},
      {SDL_SCANCODE_DOWN, "down"},
      {SDL_SCANCODE_LEFT, "left"},
      {SDL_SCANCODE_RIGHT, "right"},
      {SDL_SCANCODE_RETURN, "return"},
      {SDL_SCANCODE_KP_ENTER, "return"},
      {SDL_SCANCODE_F1, ""},
      {SDL_SCANCODE_LCTRL, ""},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(engineKeyFor(code), name) << SDL_GetScancodeName(code);
    if (*name) {
      EXPECT_TRUE(engine::Input::isKnownKey(name)) << name;
    }
  }
}

TEST(KeyMapping, EveryPadButtonPressesAKeyTheGameKnows) {
  // Walks every button code SDL defines, so a new mapping to a misspelt key name fails here. A
  // button without a key is allowed and skipped.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const std::string name = engineKeyFor(static_cast<SDL_GameControllerButton>(b));
    if (!name.empty()) {
      EXPECT_TRUE(engine::Input::isKnownKey(name)) << b << " -> " << name;
    }
  }
  EXPECT_EQ(engineKeyFor(SDL_CONTROLLER_BUTTON_DPAD_UP), "up");
  EXPECT_EQ(engineKeyFor(SDL_CONTROLLER_BUTTON_A), "space");
}

TEST(KeyMapping, SticksHaveADeadZoneAndStillReachFullTravel) {
  // The expected numbers fit a dead zone of 0.2 with the rest stretched to full travel: 6000 is
  // about 0.18 and reads 0, while 16384 is about 0.5 and gives (0.5 - 0.2) / 0.8 = 0.375. Without
  // the stretch the value would jump from 0 to 0.2 at the edge.
  const std::pair<int, float> sticks[] = {
      {0, 0}, {3000, 0}, {-6000, 0}, {32767, 1}, {-32768, -1}, {16384, 0.375f}, {-16384, -0.375f}};
  for (auto [raw, expected] : sticks) EXPECT_NEAR(stickValue(raw), expected, 0.01f) << raw;
  // A trigger has its own small dead zone, about 3% of travel being still 0, and runs one way
  // only, so a negative reading counts as not pressed.
  EXPECT_EQ(triggerValue(1000), 0);
  EXPECT_FLOAT_EQ(triggerValue(32767), 1);
  EXPECT_EQ(triggerValue(-5), 0);
}

TEST(ScreenMapping, WindowPointsToLogicalUnitsFromTheBottomLeft) {
  struct Case {
    int w, h;
    float x, y;
    int logicalWidth, logicalHeight;
    engine::Vector2 logical;
  };
  // The shorter side of the window is always 720 units. For 2560x1080 the scale is 1080 / 720 =
  // 1.5, so the width is 1706.67: the logical size rounds it to 1707, but a point keeps its
  // fraction. Y is flipped, so in the 800x800 row window y 200 becomes (800 - 200) / 1.111 = 540.
  const Case cases[] = {
      {1280, 720, 0, 720, 1280, 720, {0, 0}},
      {1280, 720, 640, 0, 1280, 720, {640, 720}},
      {1920, 1080, 960, 540, 1280, 720, {640, 360}},
      {2560, 1080, 2560, 0, 1707, 720, {1706.67f, 720}},  // a wide window shows more width
      {800, 800, 400, 200, 720, 720, {360, 540}},
      {1024, 768, 512, 0, 960, 720, {480, 720}},
      {720, 1280, 720, 1280, 720, 1280, {720, 0}},  // portrait: 720 across, taller
      {1080, 1920, 540, 960, 720, 1280, {360, 640}},
  };
  for (const Case& c : cases) {
    ScreenMapping mapping{c.w, c.h};
    EXPECT_EQ(mapping.logicalWidth(), c.logicalWidth) << c.w << "x" << c.h;
    EXPECT_EQ(mapping.logicalHeight(), c.logicalHeight) << c.w << "x" << c.h;
    engine::Vector2 p = mapping.toLogical(c.x, c.y);
    EXPECT_NEAR(p.x, c.logical.x, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.logical.y, 0.01f) << c.w << "x" << c.h;
  }
}

TEST_F(InputFeederTest, KeysHoldPressAndRelease) {
  frame({key(SDL_SCANCODE_W, true)});
  EXPECT_TRUE(engine::Input::getKeyDown("w"));
  EXPECT_TRUE(engine::Input::getKey("w"));
  EXPECT_EQ(engine::Input::getAxisRaw("Vertical"), 1);
  // Repeats from holding the key are not new presses.
  frame({key(SDL_SCANCODE_W, true, true)});
  EXPECT_FALSE(engine::Input::getKeyDown("w"));
  EXPECT_TRUE(engine::Input::getKey("w"));
  frame({key(SDL_SCANCODE_W, false)});
  EXPECT_TRUE(engine::Input::getKeyUp("w"));
  EXPECT_FALSE(engine::Input::getKey("w"));
}

TEST_F(InputFeederTest, ATapWithinOneFrameIsStillSeen) {
  frame({key(SDL_SCANCODE_Z, true), key(SDL_SCANCODE_Z, false)});
  EXPECT_TRUE(engine::Input::getKeyDown("z"));
  // The press and release came in one batch, so the release is held over: this frame has no events
  // of its own, yet it is the one that reports the key up.
  frame({});
  EXPECT_TRUE(engine::Input::getKeyUp("z"));
  EXPECT_FALSE(engine::Input::getKey("z"));
}

TEST_F(InputFeederTest, AKeyHeldOnTwoDevicesStaysDownUntilBothLetGo) {
  frame({key(SDL_SCANCODE_UP, true), padButton(3, SDL_CONTROLLER_BUTTON_DPAD_UP, true)});
  // Both devices stand behind the same engine key "up". Letting go of one must only drop that
  // device's hold, or releasing the pad would cut off a key still pressed on the keyboard.
  frame({padButton(3, SDL_CONTROLLER_BUTTON_DPAD_UP, false)});
  EXPECT_TRUE(engine::Input::getKey("up"));
  frame({key(SDL_SCANCODE_UP, false)});
  EXPECT_FALSE(engine::Input::getKey("up"));
}

TEST_F(InputFeederTest, PadSticksAndTriggersDriveTheAxesAndHandThemBackAtRest) {
  // SDL counts a stick pushed up as negative, while the game's Vertical axis is positive upwards,
  // so -32768 on Y must come out as +1. X keeps its sign.
  frame({padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, -32768),
         padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -32768)});  // up and left
  EXPECT_FLOAT_EQ(engine::Input::getAxis("Horizontal"), -1);
  EXPECT_FLOAT_EQ(engine::Input::getAxis("Vertical"), 1);
  // The left trigger brakes harder than the stick pushes: the larger reading wins.
  frame({padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -10000),
         padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)});
  // The stick at -10000 is about 0.31 raw, or 0.13 after the dead zone, pushing forwards; the
  // trigger is a full 1 backwards. The readings are compared by size and not added, so the result
  // is exactly -1.
  EXPECT_FLOAT_EQ(engine::Input::getAxis("Vertical"), -1);
  // At rest the pad gives the axes back: the keyboard steers again.
  frame({padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 0), padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 0),
         padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), key(SDL_SCANCODE_D, true)});
  EXPECT_EQ(engine::Input::getAxisRaw("Horizontal"), 1);
  EXPECT_EQ(engine::Input::getAxisRaw("Vertical"), 0);
}

TEST_F(InputFeederTest, PadButtonsPressTheirOwnKeyBesideTheKeyTheyStandFor) {
  // Back restarts a drive and a motorbike alike: the drive reads the pad's own key, so the
  // keyboard's right Shift does not restart a car.
  frame({padButton(1, SDL_CONTROLLER_BUTTON_BACK, true),
         padButton(1, SDL_CONTROLLER_BUTTON_Y, true)});
  // One press feeds two engine keys: Back gives "pad back" and "right shift", Y gives "pad y" and
  // "c".
  EXPECT_TRUE(engine::Input::getKeyDown("pad back"));
  EXPECT_TRUE(engine::Input::getKeyDown("right shift"));
  EXPECT_TRUE(engine::Input::getKeyDown("pad y"));
  EXPECT_TRUE(engine::Input::getKeyDown("c"));
  frame({padButton(1, SDL_CONTROLLER_BUTTON_BACK, false),
         padButton(1, SDL_CONTROLLER_BUTTON_Y, false), key(SDL_SCANCODE_RSHIFT, true)});
  EXPECT_FALSE(engine::Input::getKey("pad back"));
  EXPECT_FALSE(engine::Input::getKey("pad y"));
  // The pad's release and the keyboard's press of the same key arrive in one batch. The pad's hold
  // ends, but the keyboard's keeps "right shift" down.
  EXPECT_TRUE(engine::Input::getKey("right shift"));
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const std::string own = padKeyFor(static_cast<SDL_GameControllerButton>(b));
    if (!own.empty()) {
      EXPECT_TRUE(engine::Input::isKnownKey(own)) << b << " -> " << own;
    }
  }
}

TEST_F(InputFeederTest, TheRightStickLeansThroughTheLeanKeys) {
  frame({padAxis(2, SDL_CONTROLLER_AXIS_RIGHTY, -32000)});
  EXPECT_TRUE(engine::Input::getKey("f"));
  // The stick swings from one end to the other with no reading at rest between, so the feeder has
  // to let go of "f" itself when it presses "v"; otherwise both leans would be held at once.
  frame({padAxis(2, SDL_CONTROLLER_AXIS_RIGHTY, 32000)});
  EXPECT_FALSE(engine::Input::getKey("f"));
  EXPECT_TRUE(engine::Input::getKey("v"));
}

TEST_F(InputFeederTest, LosingFocusLetsGoOfEverything) {
  frame({key(SDL_SCANCODE_A, true), padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 32767),
         mouse(SDL_MOUSEBUTTONDOWN, 10, 10)});
  // No key-up, button-up or centred-axis event follows, so releaseAll has to end all three kinds
  // of hold by itself. The next beginFrame is what makes that visible to the queries.
  feeder.releaseAll();
  engine::Input::beginFrame(1.0f / 60);
  EXPECT_FALSE(engine::Input::getKey("a"));
  EXPECT_EQ(engine::Input::getAxisRaw("Vertical"), 0);
  EXPECT_FALSE(engine::Input::pointerHeld());
}

// The keys go through the engine's input like the on-screen controls, so the game's gate
// (the driving controls hidden on the pause, fail and finish panels and in the showroom)
// stops the keyboard and the pad too.
TEST_F(InputFeederTest, KeysAndPadDriveOnlyWhileTheDrivingControlsAreShown) {
  engine::World world;
  engine::GameObject* controls = world.createObject("Controls");
  controls->addComponent<engine::vehicles::DrivingButtons>();
  auto run = [&](const std::vector<SDL_Event>& events) {
    feeder.beginBatch();
    for (const SDL_Event& e : events) feeder.handle(e);
    // world.runFrame takes the place of the direct beginFrame call in frame(), so the components
    // get their turn before the driving input is read.
    world.runFrame(1.0 / 60);
    return engine::vehicles::readPlayerInput();
  };
  EXPECT_GT(run({key(SDL_SCANCODE_W, true)}).throttle, 0);
  controls->setActive(false);  // paused
  // W has not been released, so a zero here comes from the hidden controls and not from the key's
  // own state.
  EXPECT_EQ(run({}).throttle, 0);
  EXPECT_EQ(run({padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)}).throttle, 0);
  EXPECT_EQ(run({key(SDL_SCANCODE_SPACE, true)}).handbrake, 0);
  controls->setActive(true);  // resumed
  engine::vehicles::CarInput resumed = run({});
  // The trigger and Space both went down during the pause and were never released. Holds are still
  // tracked while the gate is shut, so both take effect at once on resuming, with no new event.
  EXPECT_FLOAT_EQ(resumed.throttle, 1);
  EXPECT_FLOAT_EQ(resumed.handbrake, 1);
}

// A mouse click in a window of another size lands on the same button a scripted click
// reaches, through the logical screen.
TEST_F(InputFeederTest, AMouseClickReachesTheButtonUnderItInAnyWindowSize) {
  engine::World world;
  engine::PointerDispatch dispatch(world);
  std::vector<std::string> clicks;
  for (auto [name, x] : {std::pair{"Left", -300.0f}, std::pair{"Right", 300.0f}}) {
    engine::GameObject* o = world.createObject(name);
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->width = 200;
    rect->height = 100;
    // The offset counts from the centre of the 1280x720 logical screen, so the buttons are centred
    // at (340, 160) and (940, 160).
    rect->anchoredPosition = {x, -200};  // lower half of the screen
    o->addComponent<engine::Image>();
    o->addComponent<engine::Button>()->addListener(
        [&clicks, n = std::string(name)] { clicks.push_back(n); });
  }
  const ScreenMapping window{1920, 1080};
  feeder.setScreen(window);
  // The feeder's mapping and the engine's screen must describe the same logical size, here
  // 1280x720. If only one were changed, clicks would be converted for one layout and tested
  // against another.
  engine::Screen::setSize(window.logicalWidth(), window.logicalHeight());
  auto run = [&](const std::vector<SDL_Event>& events) {
    feeder.beginBatch();
    for (const SDL_Event& e : events) feeder.handle(e);
    world.runFrame(1.0 / 60);
  };
  // The right button's centre: logical (940, 160), window (1410, 840).
  run({mouse(SDL_MOUSEMOTION, 1410, 840), mouse(SDL_MOUSEBUTTONDOWN, 1410, 840),
       mouse(SDL_MOUSEBUTTONUP, 1410, 840)});
  // Press and release shared the previous batch, so the release is only delivered now, and the
  // click is complete after this empty frame.
  run({});
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
  // Pressed on the left button and let go off it: no click, as on a touch screen.
  run({mouse(SDL_MOUSEBUTTONDOWN, 510, 840)});
  // Window y 100 is logical (1080 - 100) / 1.5, about 653, far above the button, which is centred
  // at 160.
  run({mouse(SDL_MOUSEBUTTONUP, 510, 100)});
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
  // While a screen of ours holds the mouse, the game under it gets no press.
  feeder.setPointerBlocked(true);
  run({mouse(SDL_MOUSEBUTTONDOWN, 510, 840)});
  run({mouse(SDL_MOUSEBUTTONUP, 510, 840)});
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
  feeder.setPointerBlocked(false);
  // The same press and release that were swallowed above now count, and only once, which shows
  // that the blocked pair left nothing behind.
  run({mouse(SDL_MOUSEBUTTONDOWN, 510, 840)});
  run({mouse(SDL_MOUSEBUTTONUP, 510, 840)});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));
}

}  // namespace
}  // namespace frontend
