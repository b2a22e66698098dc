// The drive's keys on the packaged "Stunt_GamePlay": pause, resume, restart and reset each
// act only where their on-screen control could, a screen of the front end over a drive
// pauses it, a restart by key comes back with the chosen car, and a reset puts a car on its
// roof back on the road but leaves a falling one to its fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/ui/Button.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "game/flow/DriveGates.h"
#include "game/flow/DriveKeys.h"
#include "game/flow/GamePlayHandler.h"
#include "game/outcomes/FinishClock.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/RouteReset.h"
#include "support/ProcessState.h"

using namespace engine;
using drive_gates::CarMotion;
using drive_gates::DriveScreen;

namespace {

TEST(DriveGates, EachKeyActsOnlyWhereItsControlOnScreenCould) {
  struct Case {
    const char* what;
    DriveScreen screen;
    bool pause, resume, restart;
  };
  const DriveScreen driving{.pauseButton = true};
  const Case cases[] = {
      {"showroom", {.choosing = true}, false, false, false},
      {"driving", driving, true, false, true},
      {"paused", {.paused = true}, false, true, true},
      {"paused under a settings screen", {.paused = true, .overlayOpen = true}, false, false, true},
      {"driving under a settings screen",
       {.pauseButton = true, .overlayOpen = true},
       true,
       false,
       true},
      {"failed, panel on its way", {.failed = true}, false, false, true},
      {"failed while the pause button still shows",
       {.pauseButton = true, .failed = true},
       false,
       false,
       true},
      {"paused, then failed under the panel", {.paused = true, .failed = true}, false, false, true},
      {"finished", {.finished = true}, false, false, false},
      {"finished, pause button not yet gone",
       {.pauseButton = true, .finished = true},
       false,
       false,
       false},
      {"nothing up (between panels)", {}, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drive_gates::canPause(c.screen), c.pause) << c.what;
    EXPECT_EQ(drive_gates::canResume(c.screen), c.resume) << c.what;
    EXPECT_EQ(drive_gates::canRestart(c.screen), c.restart) << c.what;
    // The reset asks for a running drive, on top of the car's own state.
    EXPECT_EQ(drive_gates::canReset(c.screen, CarMotion{true, 0}), c.pause) << c.what;
  }
}

TEST(DriveGates, ResetRefusesAFallButNotACarOnItsRoofOrWedged) {
  const DriveScreen driving{.pauseButton = true};
  struct Case {
    const char* what;
    CarMotion car;
    bool reset;
  };
  const Case cases[] = {
      {"on its roof, still", {false, 0}, true},
      {"wedged, wheels on the ground", {true, 0}, true},
      {"tipping over slowly", {false, -1.5f}, true},
      {"falling off the track", {false, -9}, false},
      {"just past the fall speed", {false, -drive_gates::kFallSpeed - 0.01f}, false},
      {"flying up off a ramp", {false, 12}, true},
      {"driving down a steep ramp", {true, -15}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(drive_gates::canReset(driving, c.car), c.reset) << c.what;
}

class DriveKeysOnGamePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
    world.setSceneFolder(SKYWAY_ASSETS "/scenes");
    Store::resetMemory();
    Store::setInt("mode", 0);
    Store::setInt("level_number", 0);
    std::string why;
    ASSERT_TRUE(world.loadSceneNow("Stunt_GamePlay", &why)) << why;
    frame();
  }
  void TearDown() override { test::resetProcessState(); }

  void frame() { world.runFrame(1.0 / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// A key tapped for one frame, then let go for one.
  void tap(const std::string& key) {
    Input::setKey(key, true);
    frame();
    Input::setKey(key, false);
    frame();
  }
  GamePlayHandler& handler() { return *GamePlayHandler::inst.get(); }
  DriveKeys& keys() {
    return *static_cast<DriveKeys*>(world.findComponent(DriveKeys::staticType(), true));
  }
  bool shown(const Ref<GameObject>& object) { return object->activeInHierarchy(); }
  void select() {
    ASSERT_TRUE(handler().Selectbtn->getComponent<Button>()->click());
    frame();
    ASSERT_TRUE(shown(handler().RcPanel));
  }
  GameObject& car() { return *handler().CarModle[static_cast<size_t>(handler().ModleNum)]; }
  FinishClock& clock() {
    return *static_cast<FinishClock*>(world.findComponent(FinishClock::staticType(), true));
  }

  World world;
  PhysicsSystem physics{world};
};

TEST_F(DriveKeysOnGamePlay, EscAndPPauseADriveAndResumeIt) {
  // In the showroom nothing pauses and Esc is left to the front end's settings.
  tap("escape");
  EXPECT_FALSE(shown(handler().PausePanel));
  EXPECT_FALSE(Application::isEscapeClaimed());

  select();
  EXPECT_TRUE(Application::isEscapeClaimed());
  tap("escape");
  EXPECT_TRUE(shown(handler().PausePanel));
  EXPECT_FALSE(shown(handler().RcPanel));
  EXPECT_EQ(AudioListener::volume(), 0);
  // Esc on the pause panel resumes, as its RESUME does; P works both ways too.
  EXPECT_TRUE(Application::isEscapeClaimed());
  tap("escape");
  EXPECT_FALSE(shown(handler().PausePanel));
  EXPECT_TRUE(shown(handler().RcPanel));
  EXPECT_EQ(AudioListener::volume(), 1);
  tap("p");
  EXPECT_TRUE(shown(handler().PausePanel));
  tap("p");
  EXPECT_FALSE(shown(handler().PausePanel));
}

TEST_F(DriveKeysOnGamePlay, ARunningDriveNeverWalksTheWholeScene) {
  // A level scene has some 19,000 objects: one search of it a frame makes a drive run ten
  // times slower, so the keys, the clock, the rivals and the car find what they need once.
  select();
  Input::setKey("up", true);
  frames(30);
  std::uint64_t before = world.sceneWalks();
  frames(240);
  EXPECT_EQ(world.sceneWalks() - before, 0u) << "while driving";
  // A pause and a resume may look something up once, not on every frame under the panel.
  before = world.sceneWalks();
  tap("p");
  frames(120);
  tap("p");
  frames(60);
  Input::setKey("up", false);
  EXPECT_LE(world.sceneWalks() - before, 2u) << "through a pause";
}

TEST_F(DriveKeysOnGamePlay, UnderThePausePanelTheDriveStandsStillInItsSlowMotion) {
  select();
  Input::holdAxis("Vertical", 1);
  frames(90);
  Time::setTimeScale(0.4f);
  GameObject& rival = *handler().cars.at(3);
  // The panel's own path: the pause button on screen.
  ASSERT_TRUE(handler()
                  .RcPanel->transform()
                  .find("PauseButton")
                  ->gameObject()
                  .getComponent<Button>()
                  ->click());
  frame();
  const Vector3 carAt = car().transform().position(), rivalAt = rival.transform().position();
  const float clockAt = clock().elapsed;
  frames(120);
  EXPECT_EQ(car().transform().position(), carAt);
  EXPECT_EQ(rival.transform().position(), rivalAt);
  EXPECT_EQ(clock().elapsed, clockAt);
  EXPECT_EQ(Time::timeScale(), 0.4f) << "the pause keeps the slow motion it came in";

  tap("escape");
  EXPECT_TRUE(shown(handler().RcPanel));
  frames(30);
  EXPECT_NE(car().transform().position(), carAt);
  EXPECT_GT(clock().elapsed, clockAt);

  // A restart from the panel does not come up standing still.
  tap("escape");
  ASSERT_TRUE(shown(handler().PausePanel));
  tap("r");
  frames(30);
  EXPECT_GT(car().getComponent<vehicles::CarController>()->speed, 1);
}

TEST_F(DriveKeysOnGamePlay, ASettingsScreenOverADrivePausesItAndClosingItLeavesThePanel) {
  Application::setOverlayOpen(true);
  frame();
  EXPECT_FALSE(shown(handler().PausePanel)) << "the showroom has nothing to pause";
  Application::setOverlayOpen(false);
  select();

  Application::setOverlayOpen(true);
  frame();
  EXPECT_TRUE(shown(handler().PausePanel));
  // Esc under the screen is the front end's to close it; the game does not resume.
  tap("escape");
  EXPECT_TRUE(shown(handler().PausePanel));
  Application::setOverlayOpen(false);
  frames(3);
  EXPECT_TRUE(shown(handler().PausePanel));
  EXPECT_FALSE(shown(handler().RcPanel));
}

TEST_F(DriveKeysOnGamePlay, RestartByKeyComesBackDrivingTheChosenCar) {
  tap("r");
  EXPECT_FALSE(world.sceneLoadPending()) << "no restart before a car is chosen";
  // A model the player owns, other than the first: the restart must bring that one back.
  Store::setInt("car1", 1);
  handler().NextModleBtn();
  frames(2);
  ASSERT_EQ(handler().ModleNum, 1);
  select();
  frames(30);

  tap("r");
  ASSERT_EQ(world.sceneName(), "Stunt_GamePlay");
  EXPECT_EQ(handler().ModleNum, 1);
  EXPECT_FALSE(shown(handler().CarSelectionPanel)) << "the showroom asked for SELECT again";
  EXPECT_TRUE(shown(handler().RcPanel));
  EXPECT_TRUE(car().activeSelf());
  EXPECT_FALSE(DriveKeys::chosenCarOnLoad);

  // The panel's RESTART keeps its own way, through the showroom.
  tap("escape");
  ASSERT_TRUE(handler()
                  .PausePanel->transform()
                  .find("Dialog/PauseRestartButton")
                  ->gameObject()
                  .getComponent<Button>()
                  ->click());
  frames(2);
  EXPECT_TRUE(shown(handler().CarSelectionPanel));
  EXPECT_FALSE(shown(handler().addloading)) << "the loading veil lies over SELECT";
}

TEST_F(DriveKeysOnGamePlay, NoRestartAfterTheFinish) {
  select();
  clock().stopped = true;
  tap("r");
  EXPECT_FALSE(world.sceneLoadPending());
  tap("escape");
  EXPECT_FALSE(shown(handler().PausePanel));
}

TEST_F(DriveKeysOnGamePlay, ResetPutsACarOnItsRoofBackAtTheLastRoutePointReached) {
  select();
  Input::holdAxis("Vertical", 1);
  frames(240);
  Input::releaseAxis("Vertical");
  auto* route = vehicles::routeFor(*car().getComponent<vehicles::CarController>());
  ASSERT_NE(route, nullptr);
  const vehicles::RoutePath& path = route->path();
  const vehicles::RouteSpot reached = path.nearest(car().transform().position());
  ASSERT_GT(reached.segment, 0) << "the car did not get going";

  auto* body = car().getComponent<Rigidbody>();
  body->teleport(car().transform().position() + Vector3::up() * 2, Quaternion::euler(0, 0, 180),
                 true);
  frames(90);
  ASSERT_LT(car().transform().up().y, -0.5f) << "the car is not on its roof";
  const float before = clock().elapsed;

  tap("return");
  EXPECT_EQ(keys().resets, 1);
  EXPECT_GT(car().transform().up().y, 0.99f) << "not upright";
  const Vector3 at = car().transform().position();
  const vehicles::RouteSpot now = path.nearest(at);
  EXPECT_LT(now.distance, 1.5f) << "not on the route";
  EXPECT_LE(now.along, reached.along + 1) << "put ahead of where the car got to";
  EXPECT_GT(now.along, reached.along - 60) << "put far behind where the car got to";
  Vector3 heading = path.direction(now.segment);
  heading.y = 0;
  EXPECT_GT(Vector3::dot(car().transform().forward(), heading.normalized()), 0.98f)
      << "not facing along the route";
  EXPECT_NEAR(clock().elapsed - before, keys().resetPenalty, 0.05f);
}

TEST_F(DriveKeysOnGamePlay, ResetLeavesAFallingCarToItsFall) {
  select();
  auto* body = car().getComponent<Rigidbody>();
  body->teleport(car().transform().position() + Vector3(0, 80, 0), Quaternion::identity(), true);
  frames(30);
  ASSERT_LT(body->velocity().y, -drive_gates::kFallSpeed);
  const Vector3 falling = car().transform().position();
  tap("return");
  EXPECT_EQ(keys().resets, 0);
  EXPECT_LT(car().transform().position().y, falling.y);
}

}  // namespace

TEST_F(DriveKeysOnGamePlay, TheWindowLosingTheFocusPausesOnlyARunningDriveAndNeverResumesIt) {
  // Asked for one frame, as the front end asks in the frame the focus went.
  auto awayForAFrame = [&] {
    Application::setAwayPauseAsked(true);
    frame();
    Application::setAwayPauseAsked(false);
    frame();
  };
  // In the showroom there is no drive to pause.
  awayForAFrame();
  EXPECT_FALSE(shown(handler().PausePanel)) << "showroom";

  select();
  awayForAFrame();
  EXPECT_TRUE(shown(handler().PausePanel)) << "driving";
  EXPECT_EQ(AudioListener::volume(), 0);
  // Losing the focus again under the pause panel leaves it up: never a toggle, as Esc is.
  awayForAFrame();
  EXPECT_TRUE(shown(handler().PausePanel)) << "paused, away again";
  // Nothing but the player resumes: frames with the focus back stay paused.
  frames(30);
  EXPECT_TRUE(shown(handler().PausePanel)) << "focus back";
  tap("escape");
  EXPECT_FALSE(shown(handler().PausePanel)) << "resumed by the player";
  EXPECT_TRUE(shown(handler().RcPanel));
  frames(10);
  EXPECT_FALSE(shown(handler().PausePanel)) << "a stale ask must not pause it again";
}
