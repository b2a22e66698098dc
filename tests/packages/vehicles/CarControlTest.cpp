/*
 * Checks how player input reaches a car, who may take control away, and how the chase camera and
 * the on-screen buttons react. Most tests share one scene built as JSON: a player car on a flat
 * track, a camera, a boost effect and a set of driving buttons. Input is set on the global Input
 * state or on the buttons, a frame is run, and the car's resulting input or wheel torque is read.
 * Control has to be granted through canControl before keys count. The stopControl flag belongs to
 * the class, not to one car, so it can outlast a frame or a scene.
 */
#include <functional>

#include "CarFixture.h"
#include "engine/console/ConsoleExtensions.h"
#include "engine/physics_scene/WheelCollider.h"
#include "engine/scene/ui/RectTransform.h"
#include "engine/scene/ui/Text.h"

using engine::Input;
using engine::Vector3;
using engine::vehicles::CarController;
using engine::vehicles::CarInput;
using engine::vehicles::ChaseCamera;
using engine::vehicles::DrivingButtons;

namespace {

carscene::CarSpec named(const std::string& name, float x, const std::string& tag = "Untagged") {
  carscene::CarSpec s;
  s.name = name;
  s.position[0] = x;
  s.tag = tag;
  return s;
}

/// The flat track with a player car, a chase camera and a boost effect, plus on-screen
/// driving buttons with a gas area at screen point (700, 100) of an 800 x 600 screen and
/// two control panels.
nlohmann::json controlScene() {
  // The car has to be the last object at this point, because the loop below finds it with back();
  // add other objects only after that.
  nlohmann::json scene = carscene::track("flat.json", {named("Car", 0, "Player")});
  for (auto& c : scene["objects"].back()["components"])
    if (c["type"] == "CarController") c["Bostshashka"] = "Boost";
  scene["objects"].push_back(nlohmann::json::parse(R"(
    {"name": "CarCamera", "components": [{"type": "ChaseCamera", "distance": 25}]})"));
  scene["objects"].push_back(nlohmann::json::parse(R"(
    {"name": "Boost", "children": [{"name": "Flame"}, {"name": "Glow"}]})"));
  // The gas area is offset by (300, -200) from the middle of the screen at (400, 300), which gives
  // the point (700, 100) that the pointer cases press.
  scene["objects"].push_back(nlohmann::json::parse(R"(
    {"name": "Controls", "components": [
       {"type": "DrivingButtons", "gasArea": "Controls/Gas",
        "controlPanels": ["Controls/Buttons", "Controls/Wheel"],
        "controlTypeNames": ["ARROWS", "WHEEL"], "cameraCaption": "Controls/CameraCaption",
        "lookBackCaption": "Controls/LookBackCaption",
        "controlTypeCaption": "Controls/ControlTypeCaption"}],
     "children": [
       {"name": "Gas", "components": [{"type": "RectTransform", "width": 100, "height": 100,
                                        "anchoredPosition": [300, -200]}]},
       {"name": "Buttons"}, {"name": "Wheel", "active": false},
       {"name": "CameraCaption", "components": [{"type": "Text"}]},
       {"name": "LookBackCaption", "components": [{"type": "Text"}]},
       {"name": "ControlTypeCaption", "components": [{"type": "Text"}]}]})"));
  return scene;
}

class CarControlTest : public CarFixture {
 protected:
  void SetUp() override {
    CarFixture::SetUp();
    // Set before the load so that the screen-space layout is built for the size the pointer
    // positions assume.
    engine::Screen::setSize(800, 600);
    load(controlScene());
    // Gives the car a second to come to rest on the road before a test begins.
    seconds(1);
  }
  /// One frame at 60 per second.
  void frame() { world.runFrame(1.0 / 60); }
  // Looked up on each call, so the reference stays right after a reload. The scene must contain
  // the camera, as the result is not checked.
  ChaseCamera& camera() {
    return *world.findObject(ChaseCamera::kObjectName)->getComponent<ChaseCamera>();
  }
  DrivingButtons& buttons() {
    return *world.findObject("Controls")->getComponent<DrivingButtons>();
  }
};

}  // namespace

TEST_F(CarControlTest, StopControlIsTakenByTheNextFrameOfThePlayersCarOnly) {
  CarController& c = car();
  c.canControl = true;
  // The axis stays held for the rest of the test, so a throttle of 0 below means control was
  // withdrawn, not that the key was let go.
  Input::holdAxis("Vertical", 1);
  frame();
  EXPECT_EQ(c.throttleInput(), 1);

  CarController::stopControl = true;
  frame();
  EXPECT_FALSE(CarController::stopControl);
  EXPECT_FALSE(c.canControl);
  // Losing control does not leave the last input in place: throttle and brake go to 0 and the
  // handbrake is pulled.
  EXPECT_EQ(c.input().throttle, 0);
  EXPECT_EQ(c.input().brake, 0);
  EXPECT_EQ(c.input().handbrake, 1);
  frame();  // still withdrawn: the key is not read
  EXPECT_EQ(c.throttleInput(), 0);

  c.canControl = true;  // what the gameplay controller does every frame
  frame();
  EXPECT_EQ(c.throttleInput(), 1);

  // Without a car under player control nobody takes the flag.
  c.canControl = false;
  CarController::stopControl = true;
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(CarController::stopControl);
  // The waiting flag is taken as soon as a car is under player control again.
  c.canControl = true;
  frame();
  EXPECT_FALSE(CarController::stopControl);
}

TEST_F(CarControlTest, CameraReverserPullsTheChaseCameraInTo18) {
  struct Case {
    float timeScale;
    int frames;  // 7 m at 7 m/s of scaled time, 60 frames a second
  };
  // The way from 25 to 18 is 7. At 7 a second that takes 60 frames, and at half time scale 120.
  for (Case k : {Case{1, 60}, Case{0.5f, 120}}) {
    camera().distance = 25;
    // The first pass has switched the flame off, so it must be lit again for the second.
    world.findObject("Flame", false)->setActive(true);
    world.setTimeScale(k.timeScale);
    CarController& c = car();
    c.camreverser = true;
    frame();
    // Only the first child of the boost effect goes out; the second stays lit.
    EXPECT_FALSE(world.findObject("Flame", false)->activeSelf());
    EXPECT_TRUE(world.findObject("Glow", false)->activeSelf());
    // Starts at 1 because the frame above already moved the camera.
    int frames = 1;
    while (c.camreverser && frames < 1000) {
      frame();
      ++frames;
    }
    // One frame's movement: 7 / 60, about 0.117, at full time scale.
    float step = 7.0f * k.timeScale / 60;
    EXPECT_NEAR(frames, k.frames, 1) << "time scale " << k.timeScale;
    EXPECT_LE(camera().distance, 18);
    // The pull ends with the first step that reaches 18 or goes past it, so it overshoots by less
    // than one step.
    EXPECT_GT(camera().distance, 18 - step);

    // Setting it again pulls in once more from where it is, then stops.
    float before = camera().distance;
    // The distance is already at or below 18, so exactly one more step is made before the flag
    // clears.
    c.camreverser = true;
    frame();
    EXPECT_FALSE(c.camreverser);
    EXPECT_NEAR(camera().distance, before - step, 1e-4f);
  }
}

TEST_F(CarControlTest, ChaseCameraFollowsWhileEnabledOnly) {
  CarController& c = car();
  for (int i = 0; i < 120; ++i) {
    // The four numbers are throttle, brake, steer and handbrake. They are given anew before each
    // frame.
    c.drive({1, 0, 0, 0});
    frame();
  }
  // Behind the car, nearer than its 25 m where the car would be too small to read (the
  // scene's camera has no field of view of its own: 60 degrees).
  Vector3 behind = c.transform().position() - camera().transform().position();
  EXPECT_GT(std::hypot(behind.x, behind.z), 6);
  EXPECT_LT(std::hypot(behind.x, behind.z), 25);
  EXPECT_GT(behind.z, 6) << "behind the car";
  camera().setEnabled(false);
  Vector3 left = camera().transform().position();
  for (int i = 0; i < 60; ++i) {
    c.drive({1, 0, 0, 0});
    frame();
  }
  // Exact equality: a disabled camera must not move at all while the car drives away.
  EXPECT_EQ(camera().transform().position(), left);
}

TEST_F(CarControlTest, GroundFlagsFollowEachWheelInTheirOrder) {
  CarController& c = car();
  EXPECT_EQ(c.groundFlags(), (std::vector<bool>{true, true, true, true}));
  struct Case {
    const char* wheel;
    std::vector<bool> flags;  // rear left, front left, rear right, front right
  };
  for (const Case& k :
       {Case{"WheelRL", {false, true, true, true}}, Case{"WheelFL", {true, false, true, true}},
        Case{"WheelRR", {true, true, false, true}}, Case{"WheelFR", {true, true, true, false}}}) {
    auto* wheel = world.findObject(k.wheel)->getComponent<engine::WheelCollider>();
    wheel->setEnabled(false);
    // Just long enough for the wheel's change to show, before the car can tip far enough to lift
    // another wheel.
    seconds(0.02f);
    EXPECT_EQ(c.groundFlags(), k.flags) << k.wheel;
    wheel->setEnabled(true);
    // Time for the car to settle on all four wheels again before the next one is switched off.
    seconds(1);
  }
  // Lifted 5 up, the car cannot fall back to the road within the 0.02 s that follow, so every flag
  // must be false.
  c.getComponent<engine::Rigidbody>()->teleport({0, 5, 0}, {}, true);
  seconds(0.02f);
  EXPECT_EQ(c.groundFlags(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(CarControlTest, PlayerDrivesWithKeysAxesAndOnScreenButtons) {
  struct Case {
    const char* what;
    std::function<void(DrivingButtons&)> press;
    CarInput expected;
  };
  const std::vector<Case> cases = {
      {"up", [](auto&) { Input::holdAxis("Vertical", 1); }, {1, 0, 0, 0}},
      {"down", [](auto&) { Input::holdAxis("Vertical", -1); }, {0, 1, 0, 0}},
      {"left", [](auto&) { Input::holdAxis("Horizontal", -1); }, {0, 0, -1, 0}},
      {"space", [](auto&) { Input::setKey("space", true); }, {0, 0, 0, 1}},
      {"gas button", [](auto& b) { b.GasDown(); }, {1, 0, 0, 0}},
      {"brake button", [](auto& b) { b.BrakeDown(); }, {0, 1, 0, 0}},
      {"right button", [](auto& b) { b.RightDown(); }, {0, 0, 1, 0}},
      {"left and right",
       [](auto& b) {
         // Left and right together cancel out to a steer of 0; neither wins.
         b.LeftDown();
         b.RightDown();
       },
       {0, 0, 0, 0}},
      {"handbrake button", [](auto& b) { b.HandbrakeDown(); }, {0, 0, 0, 1}},
      {"pointer on gas",
       [](auto&) {
         Input::setPointer({700, 100}, true);
       },
       {1, 0, 0, 0}},
      {"pointer elsewhere",
       [](auto&) {
         Input::setPointer({100, 100}, true);
       },
       {0, 0, 0, 0}},
  };
  CarController& c = car();
  for (const Case& k : cases) {
    // Input and the buttons hold their state separately, so both must be released or one case
    // would leak into the next.
    Input::reset();
    for (auto op : {&DrivingButtons::GasUp, &DrivingButtons::BrakeUp, &DrivingButtons::LeftUp,
                    &DrivingButtons::RightUp, &DrivingButtons::HandbrakeUp})
      (buttons().*op)();
    k.press(buttons());
    c.canControl = true;
    frame();
    EXPECT_EQ(c.input().throttle, k.expected.throttle) << k.what;
    EXPECT_EQ(c.input().brake, k.expected.brake) << k.what;
    EXPECT_EQ(c.input().steer, k.expected.steer) << k.what;
    EXPECT_EQ(c.input().handbrake, k.expected.handbrake) << k.what;
  }
  // Hidden controls hold nothing.
  Input::reset();
  // Gas is pressed and never released; hiding the controls alone has to bring the throttle to 0.
  buttons().GasDown();
  world.findObject("Controls")->setActive(false);
  frame();
  EXPECT_EQ(c.input().throttle, 0);
}

TEST_F(CarControlTest, CameraAndControlTypeChangesCloseTheSettingsFlag) {
  static int changes = 0;
  // A static initialiser runs once per process, so repeating the test does not add a second
  // listener. The listener touches only the static counter and no part of the fixture, so it may
  // stay registered after the test ends.
  static const bool listening = (DrivingButtons::addControlChangeListener([] { ++changes; }), true);
  ASSERT_TRUE(listening);
  // The counter survives from one run of the test to the next, so it starts again from 0 here.
  changes = 0;
  buttons().ChangeCamera();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(camera().view, 1);
  EXPECT_EQ(camera().distance, camera().views[1].x);

  buttons().GasDown();
  buttons().ChangeControlType();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(buttons().controlType, 1);
  // Looked up with false, because the panel is inactive by now and still has to be found.
  EXPECT_FALSE(world.findObject("Buttons", false)->activeSelf());
  EXPECT_TRUE(world.findObject("Wheel", false)->activeSelf());
  EXPECT_FALSE(buttons().gas) << "a change of controls lets go of what was held";
  // There are two control types, so the second change wraps from 1 back to 0.
  buttons().ChangeControlType();
  EXPECT_EQ(buttons().controlType, 0);
  EXPECT_TRUE(world.findObject("Buttons", false)->activeSelf());
}

TEST_F(CarControlTest, LookBackTurnsTheCameraRoundAndEachCaptionSaysWhatIsInUse) {
  auto caption = [&](const char* name) {
    return world.findObject(name, false)->getComponent<engine::Text>()->text;
  };
  // Along the car's nose: negative behind it, positive ahead of it.
  auto cameraAhead = [&] {
    engine::Transform& car = world.findObject("Car")->transform();
    // The offset from car to camera projected on the car's forward direction; this stays right
    // whichever way the car is facing.
    return Vector3::dot(camera().transform().position() - car.position(), car.forward());
  };
  EXPECT_EQ(caption("CameraCaption"), "VIEW 1/3");
  EXPECT_EQ(caption("LookBackCaption"), "LOOK BACK");
  EXPECT_EQ(caption("ControlTypeCaption"), "ARROWS");
  EXPECT_LT(cameraAhead(), -6);

  // The caption names what the next press will do, so it changes at once, while the camera gets 3
  // s to swing round.
  buttons().LookBack();
  EXPECT_EQ(caption("LookBackCaption"), "LOOK AHEAD");
  seconds(3);
  EXPECT_GT(cameraAhead(), 6) << "looking back, the camera is ahead of the car";
  buttons().LookBack();
  seconds(3);
  EXPECT_LT(cameraAhead(), -6);
  EXPECT_EQ(caption("LookBackCaption"), "LOOK BACK");

  buttons().ChangeCamera();
  EXPECT_EQ(caption("CameraCaption"), "VIEW 2/3");
  buttons().ChangeControlType();
  EXPECT_EQ(caption("ControlTypeCaption"), "WHEEL");
}

TEST_F(CarControlTest, PlacePutsACarAtRestWhereAsked) {
  CarController& c = car();
  // Builds up speed and some turning first, so that the zero velocities checked below mean
  // something.
  for (int i = 0; i < 100; ++i) {
    c.drive({1, 0, 0.3f, 0});
    frame();
  }
  auto& place = engine::ConsoleExtensions::global().place;
  ASSERT_TRUE(place);
  std::string why;
  ASSERT_TRUE(place(c.gameObject(), {10, 1, 20}, 90.0f, &why)) << why;
  auto* body = c.getComponent<engine::Rigidbody>();
  // Read before another frame runs, so position and velocities must be exact. The looser limits
  // after the second allow for the drop onto the road.
  EXPECT_EQ(c.transform().position(), (Vector3{10, 1, 20}));
  EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(body->velocity(), Vector3{});
  EXPECT_EQ(body->angularVelocity(), Vector3{});
  seconds(1);
  EXPECT_NEAR(c.transform().position().x, 10, 0.3f);
  EXPECT_NEAR(c.transform().position().z, 20, 0.3f);
  EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1);
}

namespace {

/// Calls back after each physics step of the world (it joins after the physics system).
class StepWatch : public engine::WorldSystem {
 public:
  StepWatch(engine::World& world, std::function<void()> onStep)
      : world_(world), onStep_(std::move(onStep)) {
    // Registers itself on construction and leaves in the destructor, so the world must outlive the
    // watch.
    world_.addSystem(this);
  }
  ~StepWatch() override { world_.removeSystem(this); }
  void fixedStep(float) override { onStep_(); }

 private:
  engine::World& world_;
  std::function<void()> onStep_;
};

}  // namespace

TEST_F(CarControlTest, APressDrivesTheVeryNextPhysicsStep) {
  struct Case {
    const char* what;
    double frame;  // real seconds per frame
    std::function<void(DrivingButtons&)> press;
  };
  const std::vector<Case> cases = {
      {"w key, 60 frames a second", 1.0 / 60, [](auto&) { Input::setKey("w", true); }},
      {"up key, 50 frames a second", 1.0 / 50, [](auto&) { Input::setKey("up", true); }},
      {"w key, 20 frames a second", 1.0 / 20, [](auto&) { Input::setKey("w", true); }},
      {"held axis, 30 frames a second", 1.0 / 30, [](auto&) { Input::holdAxis("Vertical", 1); }},
      {"gas button, 60 frames a second", 1.0 / 60, [](auto& b) { b.GasDown(); }},
      {"pointer on the gas area, 30 frames a second", 1.0 / 30,
       [](auto&) {
         Input::setPointer({700, 100}, true);
       }},
  };
  CarController& c = car();
  // Torque on a driven wheel is the sign that a press has reached the physics, which is later than
  // its showing up in the car's input.
  auto* wheel = world.findObject("WheelRL")->getComponent<engine::WheelCollider>();
  for (const Case& k : cases) {
    // Pressed at every point of the fixed-step rhythm: between frames that step and frames
    // that do not.
    for (int phase = 0; phase < 5; ++phase) {
      // Lets go of the previous case's key, axis, pointer and gas button before the idle frames.
      Input::reset();
      buttons().GasUp();
      // The idle frames let the torque fade, and the extra 0 to 4 move the press along the rhythm.
      // With a 0.02 s step, a frame of 1/60 s is shorter than the step, so some frames run no step
      // at all.
      for (int i = 0; i < 30 + phase; ++i) {
        c.canControl = true;
        world.runFrame(k.frame);
      }
      ASSERT_EQ(wheel->motorTorque(), 0) << k.what;
      int steps = 0, firstDriven = 0;
      // Declared after the counters it writes to, so it is removed from the world before they go,
      // at the end of each phase.
      StepWatch watch(world, [&] {
        ++steps;
        // Keeps the number of the first driven step, counted from 1; 0 means there has been none
        // yet.
        if (firstDriven == 0 && wheel->motorTorque() != 0) firstDriven = steps;
      });
      k.press(buttons());
      for (int i = 0; i < 10 && firstDriven == 0; ++i) {
        c.canControl = true;
        world.runFrame(k.frame);
      }
      // Must be exactly 1: 2 would mean a step ran without the press, 0 that ten frames passed
      // with no torque.
      EXPECT_EQ(firstDriven, 1) << k.what << ", phase " << phase
                                << ": steps from the press to the first driven step";
    }
  }
}

TEST_F(CarFixture, KeysAndAxesStopWhileTheDrivingControlsAreHidden) {
  struct Case {
    const char* what;
    // Edits the JSON before the load, which tells controls hidden from the start apart from
    // controls hidden later through act.
    std::function<void(nlohmann::json&)> shape;  // of the control scene
    std::function<void(engine::World&)> act;     // once it runs
    bool drives;
  };
  auto controls = [](engine::World& w) { return w.findObject("Controls", false); };
  const std::vector<Case> cases = {
      {"controls shown", [](auto&) {}, [](auto&) {}, true},
      {"controls hidden (pause, finish, fail)", [](auto&) {},
       [&](auto& w) { controls(w)->setActive(false); }, false},
      {"controls switched off", [](auto&) {},
       [&](auto& w) { controls(w)->template getComponent<DrivingButtons>()->setEnabled(false); },
       false},
      {"controls hidden since the load (showroom)",
       [](auto& scene) {
         for (auto& o : scene["objects"])
           if (o["name"] == "Controls") o["active"] = false;
       },
       [](auto&) {}, false},
      {"controls shown again", [](auto&) {},
       [&](auto& w) {
         // Hidden for one whole frame first, so that the hiding takes effect and showing them
         // again really has something to undo.
         controls(w)->setActive(false);
         w.runFrame(1.0 / 60);
         controls(w)->setActive(true);
       },
       true},
      {"a scene without on-screen controls",
       [](auto& scene) {
         auto& objects = scene["objects"];
         // Erasing moves the later objects down by one, which is fine here because only one object
         // has this name.
         for (size_t i = 0; i < objects.size(); ++i)
           if (objects[i]["name"] == "Controls") objects.erase(i);
       },
       [](auto&) {}, true},
  };
  // This test uses the plain car fixture, which loads no control scene, so the screen size is set
  // here.
  engine::Screen::setSize(800, 600);
  for (const Case& k : cases) {
    nlohmann::json scene = controlScene();
    k.shape(scene);
    load(scene);
    k.act(world);
    CarController& c = car();
    // The plus turns each lambda into a plain function pointer, giving the three one type so that
    // they can share a list.
    for (auto press : {+[] { Input::setKey("w", true); }, +[] { Input::holdAxis("Vertical", 1); },
                       +[] { Input::setKey("space", true); }}) {
      Input::reset();
      press();
      for (int i = 0; i < 5; ++i) {
        c.canControl = true;
        world.runFrame(1.0 / 60);
      }
      CarInput in = c.input();
      // The space key acts on the handbrake and the other two on the throttle, so either one
      // counts as driving.
      EXPECT_EQ(in.throttle > 0 || in.handbrake > 0, k.drives) << k.what;
    }
  }
}

TEST_F(CarFixture, AStopControlRaisedInOneSceneDoesNotTakeTheNextScenesCar) {
  struct Case {
    const char* what;
    std::function<void(engine::World&)> reload;
  };
  const std::vector<Case> cases = {
      {"loaded now",
       [](engine::World& w) { ASSERT_TRUE(carscene::load(w, controlScene(), nullptr)); }},
      {"loaded at the end of a frame",
       [](engine::World& w) {
         w.setSceneFolder(carscene::dataFolder());
         // The request only takes effect at the end of the frame run next, so the flag is still up
         // during that frame.
         w.requestLoad("flat");
         w.runFrame(1.0 / 60);
       }},
  };
  for (const Case& k : cases) {
    load(controlScene());
    // Nobody under player control: the flag stays up until the scene goes.
    CarController::stopControl = true;
    world.runFrame(1.0 / 60);
    ASSERT_TRUE(CarController::stopControl) << k.what;
    k.reload(world);
    EXPECT_FALSE(CarController::stopControl) << k.what;
    // The scene loaded by name may have no object called Car; the flag is checked either way, the
    // driving only if there is one.
    if (world.findObject("Car", false)) {
      CarController& c = car();
      Input::holdAxis("Vertical", 1);
      c.canControl = true;
      world.runFrame(1.0 / 60);
      // A flag carried over from the old scene would have taken control away in this frame.
      EXPECT_TRUE(c.canControl) << k.what;
      EXPECT_EQ(c.throttleInput(), 1) << k.what;
      Input::reset();
    }
    // Raised in the new scene, it still acts there.
    CarController::stopControl = true;
    if (world.findObject("Car", false)) {
      // The car still has control from the block above, so it is the one to take the new flag.
      world.runFrame(1.0 / 60);
      EXPECT_FALSE(car().canControl) << k.what;
    }
  }
}
