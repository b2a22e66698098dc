/*
 * Puts the player's car onto tagged markers and checks the answers: lifts, a stunt camera with
 * slow motion, effects, a second car, and flags hidden after a delay. The fixture adds the car to
 * the marker course, and enter() moves it onto a marker for one step, after which the tests read
 * the log, objects, camera and time scale. The time scale and GamePlayHandler::inst are static
 * state, so they are set up before each test and put back afterwards.
 */
#include "CarPartsFixture.h"
#include "engine/math/Mathf.h"
#include "game/flow/GamePlayHandler.h"
#include "game/vehicles/car/SmoothFollow1.h"
#include "game/vehicles/car/player_Car.h"
#include "packages/vehicles/ChaseCamera.h"
#include "support/NearVector.h"

using namespace engine;
using car_tests::CarPartsFixture;
using testing_support::expectNear;
using Lines = std::vector<std::string>;

/// The marker course with the player's car parked away from every marker.
class PlayerCar : public CarPartsFixture {
 protected:
  void SetUp() override {
    CarPartsFixture::SetUp();
    Time::setTimeScale(1);
    nlohmann::json scene = car_tests::readData("markers.json");
    scene["objects"].push_back(
        car_tests::floatingCar("Car", "Player", {car_tests::readData("player_car.json")}));
    load(scene);
    // This has to follow load(), because the controller it points at belongs to the scene just
    // loaded.
    GamePlayHandler::inst =
        Ref<GamePlayHandler>::fromRaw(&component<GamePlayHandler>("GameController"));
  }
  void TearDown() override {
    GamePlayHandler::inst = nullptr;
    Time::setTimeScale(1);
    CarPartsFixture::TearDown();
  }
  player_Car& car() { return component<player_Car>("Car"); }
  /// Drives into the marker: the car's body is put at the marker's place for one frame.
  void enter(const std::string& marker) {
    placeAndStep("Car", object(marker).transform().position());
  }
  void park() { placeAndStep("Car", {0, 5, -100}); }
  Transform& camera() { return object("CarCamera").transform(); }
  bool chaseCameraOn() { return component<vehicles::ChaseCamera>("CarCamera").enabled(); }
  bool stuntFollowOn() { return component<SmoothFollow1>("CarCamera").enabled(); }
  Vector3 carAt() { return object("Car").transform().position(); }
  /// The camera looks at the car.
  void expectLooksAtCar() {
    // Normalised because only the direction counts, not how far the camera stands from the car.
    Vector3 toCar = (carAt() - camera().position()).normalized();
    expectNear(camera().forward(), toCar, 1e-3f, "camera forward");
  }
};

TEST_F(PlayerCar, AMarkerWithAnotherTagOnlyWritesTheTagLine) {
  enter("Sign");
  EXPECT_EQ(logged(), Lines{"info: tag   Respawn"});
  EXPECT_FALSE(car().inStunt());
  EXPECT_EQ(car().stuntPoint(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  for (const char* effect : {"NewShashka", "Particle", "PointsAdded"})
    EXPECT_FALSE(object(std::string("") + effect).activeSelf()) << effect;
  expectNear(carAt(), object("Sign").transform().position(), 1e-4f);
}

TEST_F(PlayerCar, LiftMarkersRaiseTheCarAndTheLastOneMovesItAlongX) {
  struct Case {
    const char* marker;
    const char* tag;
    Vector3 after;
  } cases[] = {
      {"LiftAcross", "CarThorwOperAgy", {15, 65, 0}},
      {"Lift", "CarThoraAgy", {200, 25, 0}},
      {"LiftHigh", "CarThoraAgyNew", {240, 185, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    // The course is loaded afresh for each lift, so the place one lift leaves the car in cannot
    // affect the next case.
    SetUp();
    enter(c.marker);
    EXPECT_EQ(logged(), (Lines{std::string("info: tag   ") + c.tag, "info: 0"}));
    expectNear(carAt(), c.after, 1e-3f);
    // The body goes along with the object: the next step starts from the new place.
    frames(1);
    expectNear(component<Rigidbody>("Car").position(), c.after, 1e-3f);
  }
}

TEST_F(PlayerCar, StuntSectionsUsePointOneThenPointTwoThenHoldTheCamera) {
  enter("StuntStart");
  EXPECT_EQ(logged(), Lines{"info: tag   start_stunt"});
  EXPECT_TRUE(car().inStunt());
  EXPECT_FALSE(chaseCameraOn());
  EXPECT_TRUE(stuntFollowOn());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);

  // One frame of 1/60 s at time scale 0.4: the camera goes 3 x 0.4/60 = 2 % of the way and
  // then turns to the car.
  Vector3 from = camera().position();
  Vector3 one = object("StuntPointOne").transform().position();
  frames(1, 1.0 / 60);
  expectNear(camera().position(), Vector3::lerp(from, one, 0.02f), 1e-3f, "first frame");
  expectLooksAtCar();
  // Each frame leaves 98 % of the distance, and 0.98 to the power 500 is about 0.00004, so the
  // camera has all but arrived.
  frames(500, 1.0 / 60);
  EXPECT_LT(Vector3::distance(camera().position(), one), 0.2f);
  expectLooksAtCar();

  enter("StuntEnd");
  EXPECT_FALSE(car().inStunt());
  // The point advances at the end marker, not at the start, so the next stunt is the one that uses
  // point two.
  EXPECT_EQ(car().stuntPoint(), 1);
  EXPECT_TRUE(chaseCameraOn());
  EXPECT_FALSE(stuntFollowOn());
  EXPECT_EQ(Time::timeScale(), 1.0f);

  enter("StuntStart");
  Vector3 two = object("StuntPointTwo").transform().position();
  frames(500, 1.0 / 60);
  EXPECT_LT(Vector3::distance(camera().position(), two), 0.2f);
  expectLooksAtCar();

  enter("StuntEnd");
  EXPECT_EQ(car().stuntPoint(), 2);
  enter("StuntStart");
  EXPECT_TRUE(car().inStunt());
  // Taken after the start marker's own step, so the comparison covers just the 60 frames that
  // follow.
  Vector3 held = camera().position();
  Quaternion heldTurn = camera().rotation();
  frames(60, 1.0 / 60);
  EXPECT_EQ(camera().position(), held) << "third stunt: nothing moves the camera";
  EXPECT_EQ(Quaternion::angle(camera().rotation(), heldTurn), 0.0f);

  enter("StuntEnd");
  // The third end marker wraps the count: 0, 1, 2 and back to 0.
  EXPECT_EQ(car().stuntPoint(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PlayerCar, AnEndMarkerWithoutAStartStillAdvancesThePointAndRestoresTime) {
  // A scale other than 1 is set by hand, since without a start marker there would be no slow
  // motion to undo.
  Time::setTimeScale(0.5f);
  enter("StuntEnd");
  EXPECT_EQ(car().stuntPoint(), 1);
  EXPECT_FALSE(car().inStunt());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(chaseCameraOn());
  EXPECT_FALSE(stuntFollowOn());
}

TEST_F(PlayerCar, SwitchingTheComponentOffAndOnMidStuntStopsTheCameraButNotTheSlowMotion) {
  enter("StuntEnd");  // point two next, so the reset is seen
  enter("StuntStart");
  frames(10, 1.0 / 60);
  // Switching off and on clears the stunt flag and takes the point from 1 back to 0, but leaves
  // the time scale alone.
  car().setEnabled(false);
  car().setEnabled(true);
  EXPECT_FALSE(car().inStunt());
  EXPECT_EQ(car().stuntPoint(), 0);
  Vector3 held = camera().position();
  frames(60, 1.0 / 60);
  EXPECT_EQ(camera().position(), held);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);
  // The end marker restores time even though the component no longer counts itself in a stunt.
  enter("StuntEnd");
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PlayerCar, EffectAndSecondCarMarkers) {
  enter("Sparkle");
  EXPECT_EQ(logged(), Lines{"info: tag   NewParticle"});
  EXPECT_TRUE(object("NewShashka").activeSelf());

  // Checked first, so that the second car showing up later can be put down to the marker.
  EXPECT_FALSE(object("Car1").activeSelf());
  enter("SecondCar");
  EXPECT_EQ(logged(), (Lines{"info: tag   caron", "info: caron"}));
  EXPECT_TRUE(object("Car1").activeSelf());
  EXPECT_TRUE(object("Car0").activeSelf());
}

TEST_F(PlayerCar, ASecondCarMarkerWithoutASecondCarIsLoggedAndSkipped) {
  // Leaves only the first entry in the list, so the marker finds no second car to switch on.
  GamePlayHandler::inst->cars.resize(1);
  enter("SecondCar");
  Lines lines = logged();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "info: caron");
  // A match at position 0 tests the start of the line only, leaving the rest of the message free
  // to change.
  EXPECT_EQ(lines[2].rfind("error: caron", 0), 0u) << lines[2];
  EXPECT_FALSE(object("Car1").activeSelf());
  // The car goes on reacting to markers.
  enter("Sparkle");
  EXPECT_TRUE(object("NewShashka").activeSelf());
}

TEST_F(PlayerCar, ASecondFlagWithinHalfASecondIsTheOneBothDelayedCallsHide) {
  enter("FlagA");
  EXPECT_EQ(logged(), Lines{"info: tag   Flag"});
  EXPECT_TRUE(object("PointsAdded").activeSelf());
  EXPECT_TRUE(object("Particle").activeSelf());
  // The car remembers one flag at a time, and the next flag marker overwrites it.
  EXPECT_EQ(car().Flag.get(), &object("FlagA"));
  frames(10);  // 0.2 s
  enter("FlagB");
  EXPECT_EQ(car().Flag.get(), &object("FlagB"));

  frames(17);  // 0.58 s after the first flag: its delayed call has run
  // The first delayed call hides whatever Flag names when it runs, which by now is FlagB, so FlagA
  // stays visible.
  EXPECT_FALSE(object("FlagB").activeSelf());
  EXPECT_TRUE(object("FlagA").activeSelf());
  EXPECT_FALSE(object("PointsAdded").activeSelf());
  EXPECT_TRUE(object("Particle").activeSelf());

  frames(15);  // past the second flag's delay too
  // The second call finds FlagB in the field again, so FlagA is never hidden.
  EXPECT_TRUE(object("FlagA").activeSelf());
  EXPECT_FALSE(object("FlagB").activeSelf());
  EXPECT_TRUE(object("Particle").activeSelf());
}

TEST_F(PlayerCar, TheFlagDelayRunsOnScaledTime) {
  Time::setTimeScale(0.4f);
  enter("FlagA");
  frames(60);  // 1.2 s of real time is 0.48 s of game time
  EXPECT_TRUE(object("FlagA").activeSelf());
  // 65 frames give 1.3 s of real time, or 0.52 s of game time, just past the half second.
  frames(5);
  EXPECT_FALSE(object("FlagA").activeSelf());
}

TEST_F(PlayerCar, OnesecStepsThePointsOneLegAtATime) {
  ASSERT_TRUE(car().startRoutine("Onesec"));
  struct Check {
    int frames;
    // Frames are counted from the previous check, and the point is the one expected then. The
    // totals of 30, 40, 60, 70, 95 and 105 frames place the steps between 0.6 and 0.8 s, 1.2 and
    // 1.4 s, and 1.9 and 2.1 s.
    int point;
  } checks[] = {{30, 0}, {10, 1}, {20, 1}, {10, 2}, {25, 2}, {10, 0}};
  int at = 0;
  for (const Check& c : checks) {
    frames(c.frames);
    at += c.frames;
    EXPECT_EQ(car().stuntPoint(), c.point) << "after " << at * 0.02 << " s";
  }
}

TEST_F(PlayerCar, ChangeCameraPositionOnlyLogsThePoint) {
  car().changeCameraPosition();
  EXPECT_EQ(logged(), Lines{"info: value0"});
  enter("StuntEnd");
  // Reading the log also empties it, which keeps the end marker's tag line out of the next
  // comparison.
  logged();
  car().changeCameraPosition();
  EXPECT_EQ(logged(), Lines{"info: value1"});
  EXPECT_EQ(car().stuntPoint(), 1);
}
