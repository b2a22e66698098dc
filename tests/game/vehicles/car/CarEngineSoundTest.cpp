// The car's engine, skid, crash and nitro sounds, on the test car of the car package and on
// the cars of the packaged gameplay scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CarPartsFixture.h"
#include "engine/core/Time.h"
#include "engine/physics_scene/Collision.h"
#include "engine/scene/audio/AudioSource.h"
#include "game/vehicles/car/CarEngineSound.h"
#include "game/vehicles/car/nos.h"

using namespace engine;
using car_tests::CarPartsFixture;
using Clips = std::vector<std::string>;

namespace {

/// The sound objects and the component, as the gameplay scene gives them to a car.
nlohmann::json withSound(nlohmann::json car) {
  const std::string path = car["name"].get<std::string>() + "/Sound/";
  auto source = [](const char* name, const char* clip) {
    return nlohmann::json{
        {"name", name},
        {"components", {{{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", false}}}}};
  };
  car["children"].push_back({{"name", "Sound"},
                             {"children",
                              {source("Idle", "idle"), source("High", "high"),
                               source("Skid", "skid"), source("Effects", "")}}});
  car["components"].push_back({{"type", "CarEngineSound"},
                               {"idleSource", path + "Idle"},
                               {"highSource", path + "High"},
                               {"skidSource", path + "Skid"},
                               {"effectSource", path + "Effects"}});
  return car;
}

}  // namespace

class CarSound : public CarPartsFixture {
 protected:
  void TearDown() override {
    Time::setTimeScale(1);
    nos::NOS = false;
    CarPartsFixture::TearDown();
  }
  /// A floating car (no gravity) tagged `tag`, with the extra objects of `scene`.
  void loadFloating(nlohmann::json scene = {{"objects", nlohmann::json::array()}},
                    const std::string& tag = "Player") {
    scene["objects"].push_back(withSound(car_tests::floatingCar("Car", tag)));
    load(scene);
    frames(1);
  }
  AudioSource& source(const char* name) { return component<AudioSource>(name); }
  CarEngineSound& sound() { return component<CarEngineSound>("Car"); }
  vehicles::CarController& car() { return component<vehicles::CarController>("Car"); }
  Clips oneShots() {
    Clips names;
    for (auto& [clip, volume] : source("Effects").takeOneShots()) names.push_back(clip);
    return names;
  }
  /// Holds the floating car at this speed along its nose for a second of game time.
  void cruise(float metresPerSecond) {
    for (int i = 0; i < 50; ++i) {
      component<Rigidbody>("Car").setVelocity({0, 0, metresPerSecond});
      frames(1);
    }
  }
  /// A hit told to the car: the other side comes at it along the normal at this speed.
  void hit(float metresPerSecond) {
    Collision c;
    c.normal = {0, 0, -1};
    c.relativeVelocity = {0, 0, metresPerSecond};
    sound().onCollisionEnter(c);
  }
};

TEST_F(CarSound, TheEngineRisesInPitchWithSpeedAndCrossFadesToTheHighRevs) {
  loadFloating();
  EXPECT_TRUE(source("Idle").isPlaying());
  EXPECT_TRUE(source("High").isPlaying());
  EXPECT_TRUE(source("Idle").loop);
  EXPECT_FALSE(source("Skid").isPlaying()) << "nothing slides in the air";
  float top = car().topSpeed / 3.6f;
  float lastIdlePitch = 0, lastHighPitch = 0, lastHighVolume = -1, lastIdleVolume = 2;
  for (float share : {0.0f, 0.3f, 0.6f, 0.95f}) {
    cruise(share * top);
    EXPECT_NEAR(sound().revs(), share, 0.02f) << share;
    EXPECT_GT(source("Idle").pitch, lastIdlePitch) << share;
    EXPECT_GT(source("High").pitch, lastHighPitch) << share;
    EXPECT_GT(source("High").volume, lastHighVolume) << share;
    EXPECT_LT(source("Idle").volume, lastIdleVolume) << share;
    lastIdlePitch = source("Idle").pitch;
    lastHighPitch = source("High").pitch;
    lastHighVolume = source("High").volume;
    lastIdleVolume = source("Idle").volume;
  }
  EXPECT_NEAR(source("Idle").volume, 0.0f, 0.1f) << "at top speed the high revs carry it";
}

TEST_F(CarSound, TheHeardRevsFollowASuddenStopGraduallyNotInOneFrame) {
  loadFloating();
  cruise(car().topSpeed / 3.6f);
  float before = source("Idle").pitch;
  component<Rigidbody>("Car").setVelocity({0, 0, 0});
  frames(1);
  EXPECT_GT(source("Idle").pitch, before - 0.1f);
  frames(60);
  EXPECT_NEAR(sound().revs(), 0.0f, 1e-4f);
}

TEST_F(CarSound, AHardHitCrashesOnceAndSoftOnesAndBouncesAreNotHeard) {
  loadFloating();
  oneShots();
  struct Step {
    float impact;
    double waitAfter;  // s of game time before the next step
    Clips heard;
  } steps[] = {
      {3, 0, {}},            // a scrape
      {6.9f, 0, {}},         // just below the crash speed
      {12, 0.1, {"crash"}},  // a hard hit
      {10, 0.6, {}},         // its bounce, a moment later
      {8, 0, {"crash"}},     // the next hit, once the sound is ready again
      {-8, 0.6, {}},         // the sign of the normal does not matter, but rearming does
      {-8, 0, {"crash"}},
  };
  for (const Step& s : steps) {
    hit(s.impact);
    EXPECT_EQ(oneShots(), s.heard) << s.impact;
    frames(static_cast<int>(s.waitAfter / World::kFixedStep + 0.5));
  }
}

TEST_F(CarSound, ACarDrivenIntoAWallCrashesOnce) {
  nlohmann::json scene = {{"objects",
                           {{{"name", "Wall"},
                             {"position", {0, 5, -60}},
                             {"components", {{{"type", "BoxCollider"}, {"size", {20, 10, 2}}}}}}}}};
  loadFloating(scene);
  oneShots();
  Clips heard;
  for (int i = 0; i < 250; ++i) {
    if (i < 5) component<Rigidbody>("Car").setVelocity({0, 0, 20});
    frames(1);
    for (auto& clip : oneShots()) heard.push_back(clip);
  }
  EXPECT_EQ(heard, (Clips{"crash"}));
  EXPECT_LT(component<Rigidbody>("Car").position().z, -60) << "the car did hit the wall";
}

TEST_F(CarSound, PausedTheCarIsSilentAndCrashesAreNotHeard) {
  loadFloating();
  cruise(20);
  Time::setTimeScale(0);
  frames(1);
  EXPECT_FALSE(source("Idle").isPlaying());
  EXPECT_FALSE(source("High").isPlaying());
  hit(30);
  EXPECT_EQ(oneShots(), Clips{});
  Time::setTimeScale(0.001f);  // the frozen world of a spikes fail counts as paused too
  frames(1);
  EXPECT_FALSE(source("Idle").isPlaying());
  Time::setTimeScale(0.4f);  // slow motion is heard
  frames(1);
  EXPECT_TRUE(source("Idle").isPlaying());
  EXPECT_TRUE(source("High").isPlaying());
}

TEST_F(CarSound, ASwitchedOffSoundStopsItsLoops) {
  loadFloating();
  sound().setEnabled(false);
  EXPECT_FALSE(source("Idle").isPlaying());
  sound().setEnabled(true);
  frames(1);
  EXPECT_TRUE(source("Idle").isPlaying());
}

TEST_F(CarSound, OnlyThePlayersCarWhooshesThroughANitroPickup) {
  for (const char* tag : {"Player", "Untagged"}) {
    SCOPED_TRACE(tag);
    nlohmann::json scene = car_tests::readData("nitro.json");
    scene["objects"].erase(2);  // the far pickup
    loadFloating(scene, tag);
    oneShots();
    placeAndStep("Car", object("Nitro").transform().position());
    Clips expected;
    if (std::string(tag) == "Player") expected = {"nitro"};
    EXPECT_EQ(oneShots(), expected);
    nos::NOS = false;
  }
}

TEST_F(CarSound, ACarSlidingSidewaysOnTheGroundSkidsAndDrivingStraightDoesNot) {
  struct Case {
    Vector3 velocity;
    bool skids;
  } cases[] = {{{0, 0, 20}, false}, {{12, 0, 12}, true}, {{1, 0, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity.x);
    carscene::CarSpec spec;
    nlohmann::json scene = carscene::track("flat.json", {});
    scene["objects"].push_back(withSound(carscene::car(spec)));
    load(scene);
    frames(30);               // settle on the wheels
    car().canControl = true;  // no keys held: rolling free, no handbrake
    // Held long enough for the wheels to spin up to the ground speed.
    for (int i = 0; i < 25; ++i) {
      component<Rigidbody>("Car").setVelocity(c.velocity);
      frames(1);
    }
    EXPECT_EQ(source("Skid").isPlaying(), c.skids);
    if (c.skids) {
      EXPECT_GT(source("Skid").volume, 0);
    }
  }
}

TEST(PackagedCarSounds, EveryShowroomModelIsHeardFlatAndEveryRivalFromItsPlace) {
  Log::setEchoToStandardError(false);
  World world;
  world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
  world.setSceneFolder(SKYWAY_ASSETS "/scenes");
  std::string why;
  ASSERT_TRUE(world.loadSceneNow("Stunt_GamePlay", &why)) << why;
  int models = 0, rivals = 0;
  for (Component* car : world.findComponents(vehicles::CarController::staticType())) {
    GameObject* object = &car->gameObject();
    SCOPED_TRACE(object->name());
    auto* sound = object->getComponent<CarEngineSound>();
    ASSERT_NE(sound, nullptr);
    // The showroom's models stand at the scene's root; the rivals are grouped.
    Transform* parent = object->transform().parent();
    bool rival = parent && parent->gameObject().name() == "Rivals";
    (rival ? rivals : models)++;
    for (AudioSource* s : {sound->idleSource.get(), sound->highSource.get(),
                           sound->skidSource.get(), sound->effectSource.get()}) {
      ASSERT_NE(s, nullptr);
      EXPECT_TRUE(s->transform().isChildOf(object->transform()));
      EXPECT_EQ(s->spatialBlend, rival ? 1.0f : 0.0f);
    }
    EXPECT_FALSE(sound->idleSource->clip.empty());
  }
  EXPECT_EQ(models, 27);
  EXPECT_EQ(rivals, 12);
}
