// The sound system on OpenAL's loopback device: what the scene's audio sources and the
// listener ask for is what comes out of the mix, and every voice goes back to the pool
// when its source stops, is switched off or goes away with its scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/ui/Button.h"
#include "engine/services/Store.h"
#include "frontend/FrontEndSettings.h"
#include "frontend/sound/SoundSystem.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

constexpr int kRate = 22050;

/// A camera at the origin looking along +Z, and one sound source "Speaker".
nlohmann::json scene(const std::string& speaker, const std::string& extra = "") {
  return nlohmann::json::parse(R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Speaker", "position": [0, 0, 0], "components": [)" +
                               speaker + "]}" + extra + "]}");
}

struct Loudness {
  double left = 0, right = 0;
  double both() const { return left + right; }
};

class SoundSystemRun : public ::testing::Test {
 public:
  void SetUp() override {
    test::resetProcessState();
    Log::takeRecent();
    Store::resetMemory();
    AudioListener::setVolume(1);
    std::string why;
    if (!sound.initLoopback(SKYWAY_ASSETS, kRate, &why)) GTEST_SKIP() << why;
  }
  void TearDown() override { test::resetProcessState(); }

  void load(const nlohmann::json& document) {
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(document, "Sound", &why)) << why;
  }
  AudioSource& speaker() {
    return *world.findObject("Speaker", false)->getComponent<AudioSource>();
  }

  /// Runs frames of 1/20 s, following the sources each frame, and measures the mix (root
  /// mean square of each channel) over the whole time.
  Loudness play(double seconds) {
    const int frames = int(std::lround(seconds * 20));
    double left = 0, right = 0;
    std::size_t n = 0;
    for (int i = 0; i < frames; ++i) {
      world.runFrame(0.05);
      sound.update(world, 0.05);
      std::vector<float> mix = sound.renderLoopback(kRate / 20);
      for (std::size_t k = 0; k + 1 < mix.size(); k += 2) {
        left += mix[k] * mix[k];
        right += mix[k + 1] * mix[k + 1];
        ++n;
      }
    }
    if (n == 0) return {};
    return {std::sqrt(left / n), std::sqrt(right / n)};
  }

  World world;
  frontend::SoundSystem sound;
};

const std::string kLoopingIdle = R"({"type": "AudioSource", "clip": "bike_idle", "loop": true})";

}  // namespace

TEST_F(SoundSystemRun, APlayingSourceIsHeardAndEachWayOfSilencingItSilencesIt) {
  struct Case {
    const char* name;
    std::function<void(SoundSystemRun&)> change;
    bool heard;
  } cases[] = {
      {"playing", [](SoundSystemRun&) {}, true},
      {"source muted", [](SoundSystemRun& t) { t.speaker().mute = true; }, false},
      {"volume 0", [](SoundSystemRun& t) { t.speaker().volume = 0; }, false},
      {"volume below 0", [](SoundSystemRun& t) { t.speaker().volume = -0.5f; }, false},
      {"pitch 0", [](SoundSystemRun& t) { t.speaker().pitch = 0; }, false},
      {"stopped", [](SoundSystemRun& t) { t.speaker().stop(); }, false},
      {"disabled", [](SoundSystemRun& t) { t.speaker().setEnabled(false); }, false},
      {"object off", [](SoundSystemRun& t) { t.speaker().gameObject().setActive(false); }, false},
      {"game mutes the listener", [](SoundSystemRun&) { AudioListener::setVolume(0); }, false},
      {"player's volume 0",
       [](SoundSystemRun&) { Store::setFloat(frontend::settings::kVolume, 0); }, false},
  };
  for (const Case& c : cases) {
    AudioListener::setVolume(1);
    Store::resetMemory();
    load(scene(kLoopingIdle));
    ASSERT_GT(play(0.2).both(), 0.01) << c.name << ": not heard before the change";
    c.change(*this);
    play(0.1);  // the mixer may still hold a few milliseconds from before
    Loudness after = play(0.3);
    if (c.heard)
      EXPECT_GT(after.both(), 0.01) << c.name;
    else
      EXPECT_LT(after.both(), 1e-4) << c.name;
  }
}

TEST_F(SoundSystemRun, ThePlayersVolumeScalesTheMix) {
  load(scene(kLoopingIdle));
  double full = play(0.5).both();
  Store::setFloat(frontend::settings::kVolume, 0.25f);
  play(0.1);
  double quarter = play(0.5).both();
  EXPECT_NEAR(quarter / full, 0.25, 0.05);
}

TEST_F(SoundSystemRun, APlacedSoundComesFromItsSideAFlatOneFromTheMiddle) {
  // The camera looks along +Z, so +X is on its right.
  load(scene(R"({"type": "AudioSource", "clip": "bike_idle", "loop": true, "spatialBlend": 1})"));
  speaker().transform().setPosition({8, 0, 0});
  Loudness right = play(0.5);
  EXPECT_GT(right.right, right.left * 1.5) << right.left << " / " << right.right;

  speaker().transform().setPosition({-8, 0, 0});
  play(0.1);
  Loudness left = play(0.5);
  EXPECT_GT(left.left, left.right * 1.5) << left.left << " / " << left.right;

  // Far away it fades.
  speaker().transform().setPosition({0, 0, 200});
  play(0.1);
  EXPECT_LT(play(0.5).both(), right.both() / 10);

  speaker().spatialBlend = 0;
  speaker().transform().setPosition({8, 0, 0});
  play(0.1);
  Loudness flat = play(0.5);
  EXPECT_NEAR(flat.left / flat.right, 1.0, 0.05);
}

TEST_F(SoundSystemRun, AClipThatDoesNotLoopEndsAndFreesItsVoice) {
  load(scene(R"({"type": "AudioSource", "clip": "coin"})"));  // about half a second
  EXPECT_GT(play(0.2).both(), 0.01);
  EXPECT_TRUE(speaker().isPlaying());
  EXPECT_EQ(sound.voicesInUse(), 1);
  play(0.6);
  EXPECT_FALSE(speaker().isPlaying());
  EXPECT_EQ(sound.voicesInUse(), 0);
  EXPECT_LT(play(0.2).both(), 1e-4);

  speaker().play();  // and it plays again from the start
  EXPECT_GT(play(0.2).both(), 0.01);
}

TEST_F(SoundSystemRun, OneShotsAndClicksPlayOverSilenceAndEnd) {
  load(scene(R"({"type": "AudioSource", "clip": "", "playOnAwake": false})",
             R"(, {"name": "Press", "components": [{"type": "Button"}]})"));
  EXPECT_LT(play(0.2).both(), 1e-4);
  speaker().playOneShot("coin", 1);
  EXPECT_GT(play(0.2).both(), 0.01);
  EXPECT_EQ(sound.voicesInUse(), 1);
  play(0.6);
  EXPECT_EQ(sound.voicesInUse(), 0);
  EXPECT_LT(play(0.2).both(), 1e-4);

  ASSERT_TRUE(world.findObject("Press")->getComponent<Button>()->click());
  EXPECT_GT(play(0.1).both(), 0.001);
  play(0.3);
  EXPECT_EQ(sound.voicesInUse(), 0);
}

TEST_F(SoundSystemRun, VoicesGoBackWhenSourcesGoAwayAndScenesReload) {
  const std::string three = kLoopingIdle + "," + kLoopingIdle + "," + kLoopingIdle;
  for (int i = 0; i < 30; ++i) {
    load(scene(three));
    play(0.05);
    ASSERT_EQ(sound.voicesInUse(), 3) << "load " << i;
  }
  world.destroy(world.findObject("Speaker"));
  play(0.1);
  EXPECT_EQ(sound.voicesInUse(), 0);
  EXPECT_LT(play(0.2).both(), 1e-4);
}

TEST_F(SoundSystemRun, AMissingClipIsLoggedOnceAndNothingElseBreaks) {
  load(scene(R"({"type": "AudioSource", "clip": "no_such_clip", "loop": true},)" + kLoopingIdle));
  EXPECT_GT(play(0.5).both(), 0.01);
  int lines = 0;
  for (const std::string& line : Log::takeRecent())
    if (line.find("no_such_clip") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);

  // A name that tries to leave the sounds folder is refused, never opened.
  speaker().clip = "../scenes/Stunt_Start";
  speaker().play();
  play(0.1);
  bool refused = false;
  for (const std::string& line : Log::takeRecent())
    refused |= line.find("not a plain clip name") != std::string::npos;
  EXPECT_TRUE(refused);
}

TEST_F(SoundSystemRun, ASourceStartedAtPitchZeroIsStillUntilItsPitchRises) {
  // As the motorbike's high-revs sound starts: playing, but at pitch 0 until the revs rise.
  load(scene(R"({"type": "AudioSource", "clip": "bike_high", "loop": true, "pitch": 0})"));
  EXPECT_LT(play(0.3).both(), 1e-4);
  EXPECT_TRUE(speaker().isPlaying());
  speaker().pitch = 1.5f;
  play(0.1);
  EXPECT_GT(play(0.3).both(), 0.01);
}
