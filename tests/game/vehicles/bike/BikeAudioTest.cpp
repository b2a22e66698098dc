/*
 * Checks which sounds a motorbike makes as its engine speed, gear, brakes and rear grip change. A
 * test sets those values by hand, runs frames and then reads the three audio sources and the sound
 * component's flags. Clips played once are collected from a queue that empties when read, so when
 * a test reads it decides which clips it sees. Delays are counted in frames of 0.02 s, including
 * the one run during set-up.
 */
#include "BikeControlsTestData.h"
#include "engine/physics_scene/WheelCollider.h"
#include "engine/scene/audio/AudioSource.h"
#include "game/vehicles/bike/BikeAudio.h"
#include "game/vehicles/bike/BikeController.h"

using namespace engine;

// The controller is switched off in the fixture, so each test sets the values the sound
// reads (engine speed, gear, speed, wheel state) and nothing recomputes them.
class BikeSound : public bike_tests::BikePartsFixture {
 protected:
  void SetUp() override {
    BikePartsFixture::SetUp();
    load(bike_tests::readBikeData("bike_sound_rig.json"));
    // This first frame queues the start sound and begins the one-second wait, so each test starts
    // one frame into it.
    frames(1);
  }
  BikeController& bike() { return component<BikeController>("rigid_bike"); }
  BikeAudio& sound() { return component<BikeAudio>("rigid_bike"); }
  /// 0: the scene's source (idle, start, clicks); 1: high revs; 2: skid.
  AudioSource& source(int i) { return *object("rigid_bike").getComponents<AudioSource>().at(i); }
  // Taking the clips also removes them, so a call whose result is dropped serves to clear earlier
  // sounds.
  std::vector<std::string> oneShots() {
    std::vector<std::string> names;
    for (auto& [clip, volume] : source(0).takeOneShots()) names.push_back(clip);
    return names;
  }
  WheelCollider& wheel(const char* name) { return component<WheelCollider>(name); }
  void setRearStiffness(float s) {
    // auto makes a copy of the curve, so the new stiffness reaches the wheel only through the set
    // call below.
    auto curve = wheel("coll_rear_wheel").sidewaysFriction();
    curve.stiffness = s;
    wheel("coll_rear_wheel").setSidewaysFriction(curve);
  }
};

TEST_F(BikeSound, StartsWithTheStartSoundAndRunsTheEngineASecondLater) {
  ASSERT_EQ(object("rigid_bike").getComponents<AudioSource>().size(), 3u);
  EXPECT_TRUE(source(1).loop);
  EXPECT_EQ(source(1).clip, "high");
  EXPECT_FALSE(source(2).loop);
  EXPECT_EQ(source(2).clip, "skid");
  EXPECT_FALSE(source(2).isPlaying());
  EXPECT_EQ(oneShots(), (std::vector<std::string>{"start"}));
  EXPECT_FALSE(source(0).isPlaying());
  frames(48);  // 0.98 s since the start
  EXPECT_FALSE(source(0).isPlaying());
  EXPECT_FALSE(source(1).isPlaying());
  // The loop gives up after 10 frames, so an engine that never starts fails the test instead of
  // hanging it.
  int more = 0;
  while (!source(0).isPlaying() && more < 10) frames(1), ++more;
  EXPECT_LE(more, 3) << "within a frame or so of one second";
  EXPECT_EQ(source(0).clip, "idle");
  EXPECT_TRUE(source(1).isPlaying());
}

TEST_F(BikeSound, EngineSpeedCrossFadesTheIdleAndHighRevsSounds) {
  // With x as the size of rpm / 6000, whatever its sign, the idle sound has pitch 1 + x and volume
  // 1 - x, and the high one has x for both. At 3000 that is 1.5 and 0.5 against 0.5 and 0.5.
  // Nothing is clamped, so 7500 gives an idle volume of -0.25.
  struct Case {
    float rpm, enginePitch, engineVolume, highPitch, highVolume;
  } cases[] = {{0, 1, 1, 0, 0},
               {3000, 1.5f, 0.5f, 0.5f, 0.5f},
               {6000, 2, 0, 1, 1},
               {7500, 2.25f, -0.25f, 1.25f, 1.25f},  // past the top: the idle sound is silent
               {-3000, 1.5f, 0.5f, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    bike().EngineRPM = c.rpm;
    frames(1);
    EXPECT_FLOAT_EQ(source(0).pitch, c.enginePitch) << c.rpm;
    EXPECT_FLOAT_EQ(source(0).volume, c.engineVolume) << c.rpm;
    EXPECT_FLOAT_EQ(source(1).pitch, c.highPitch) << c.rpm;
    EXPECT_FLOAT_EQ(source(1).volume, c.highVolume) << c.rpm;
  }
}

TEST_F(BikeSound, AGearChangeClicksOnceAndAChangeUndoneBetweenFramesIsNotHeard) {
  // Drops the start sound from the set-up, which would otherwise be listed before the click.
  oneShots();
  bike().CurrentGear = 1;
  frames(3);
  EXPECT_EQ(oneShots(), (std::vector<std::string>{"click"}));
  EXPECT_EQ(sound().lastGear, 1);
  // Gears are compared once per frame with lastGear, so going to 2 and back to 1 before the next
  // frame leaves no difference to hear.
  bike().CurrentGear = 2;
  bike().CurrentGear = 1;
  frames(1);
  EXPECT_TRUE(oneShots().empty());
}

TEST_F(BikeSound, HoldingRRestartsTheEngineSoundEveryFrame) {
  // Lets the engine sound get going first, so that the key is seen to stop it.
  frames(60);
  oneShots();
  bike().EngineRPM = 3000;
  Input::setKey("r", true);
  frames(3);
  EXPECT_EQ(oneShots(), (std::vector<std::string>{"start", "start", "start"}));
  EXPECT_FALSE(source(0).isPlaying());
  // The pitch stays at 1 while the key is held, although 3000 rpm would make it 1.5; it follows
  // the engine again on the first frame after release.
  EXPECT_FLOAT_EQ(source(0).pitch, 1);
  Input::setKey("r", false);
  frames(1);
  EXPECT_FLOAT_EQ(source(0).pitch, 1.5f);
  // With the frame just run these make 50, or 1.00 s since the last restart.
  frames(49);  // one second after the last restart
  EXPECT_TRUE(source(0).isPlaying());
}

TEST_F(BikeSound, RearSlideSkidsAboveWalkingSpeedUntilTheGripReturns) {
  bike().bikeSpeed = 50;
  // The limit is a stiffness of 0.5: 0.48 skids, while 0.52 and exactly 0.5 do not.
  setRearStiffness(0.52f);
  frames(1);
  EXPECT_FALSE(sound().isSkidingRear);
  setRearStiffness(0.48f);
  frames(1);
  EXPECT_TRUE(sound().isSkidingRear);
  EXPECT_TRUE(source(2).isPlaying());
  setRearStiffness(0.5f);
  frames(1);
  EXPECT_FALSE(sound().isSkidingRear);
  EXPECT_FALSE(source(2).isPlaying());
  setRearStiffness(0.4f);
  frames(1);
  EXPECT_TRUE(source(2).isPlaying());
  bike().bikeSpeed = 1;  // still sliding, but at 1 km/h or less it is quiet
  frames(1);
  EXPECT_FALSE(sound().isSkidingRear);
  EXPECT_FALSE(source(2).isPlaying());
}

TEST_F(BikeSound, OnlyAFullFrontBrakeSkidsAndEitherCauseStopsTheSharedSound) {
  bike().bikeSpeed = 30;
  // One unit under the limit: 2999 stays quiet and 3000 skids.
  wheel("coll_front_wheel").setBrakeTorque(2999);
  frames(1);
  EXPECT_FALSE(sound().isSkidingFront);
  wheel("coll_front_wheel").setBrakeTorque(3000);
  frames(1);
  EXPECT_TRUE(sound().isSkidingFront);
  EXPECT_TRUE(source(2).isPlaying());
  // A rear slide that starts and ends stops the front's skid with it.
  setRearStiffness(0.3f);
  frames(1);
  setRearStiffness(1);
  frames(1);
  // Both wheels use source 2, so the end of the rear slide silences it while the front brake is
  // still fully on.
  EXPECT_FALSE(source(2).isPlaying());
  EXPECT_TRUE(sound().isSkidingFront) << "the front rule does not restart a skid it owns";
  wheel("coll_front_wheel").setBrakeTorque(0);
  frames(1);
  EXPECT_FALSE(sound().isSkidingFront);
}

TEST(BikeSoundAlone, WithoutAControllerItLogsAndStaysQuiet) {
  World world;
  auto lines = bike_tests::runAlone(world, R"({"objects": [{"name": "Bike", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "BikeAudio", "engineStartSound": "start"}]}]})",
                                    60);
  // The whole list is compared, so the error must appear once and not on each frame.
  EXPECT_EQ(lines, (std::vector<std::string>{"error: BikeAudio: no BikeController on Bike"}));
}
